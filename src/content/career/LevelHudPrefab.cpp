// The level HUD canvas (tag "Canves") of every level scene: the countdown group, the
// destruction and speed-trap groups the level controller binds, the dashboard of the
// spawner, the driving buttons, the tools, the currencies, and the pause, complete, lose,
// welcome, go-home and skip popups. The spawner, the HUD controller, the driving input and
// the car set-up live on the canvas object itself.
#include "content/AdsContent.h"
#include "content/career/CareerContent.h"
#include "content/cars/CarTable.h"
#include "content/cars/ExtraCars.h"
#include "content/hud/HudWidgets.h"
#include "controls/BasicCameraInput.h"
#include "controls/CarSettings.h"
#include "controls/MobileInput.h"
#include "controls/UIDrag.h"
#include "flow/AccessPoints.h"
#include "flow/CanvasManager_.h"
#include "flow/Keys.h"
#include "flow/PausePanel.h"
#include "flow/UiSound.h"
#include "flow/WinPopUp.h"
#include "platform/core/Time.h"
#include "platform/ui/EventTrigger.h"
#include "flow/Tags.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/GameClips.h"
#include "platform/core/Resources.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "vehicle/VehicleMenu.h"

namespace content::career {

using namespace cc;
using ui::RectTransform;

namespace {

// Dark and 60 % opaque, so the track stays visible behind the dashboard and the counters.
constexpr Color kPanel{0.05f, 0.07f, 0.1f, 0.6f};
constexpr Color kAccent{1.0f, 0.55f, 0.1f, 1};

// Pins a widget to one point of its parent by setting both anchors to it: {0, 1} is the top left
// corner, {1, 0} the bottom right. Its size then stays fixed and its position is an offset from
// that point. The rect is returned so that the caller can set that offset.
RectTransform& Anchor(Component& widget, Vec2 anchor) {
  RectTransform& rect = ui::EnsureRect(widget.gameObject());
  rect.SetAnchors(anchor, anchor);
  return rect;
}

// Labels take no touches, so a press on a button's or panel's text goes through to what lies
// beneath it.
ui::Text* Label(const std::string& name, Transform* parent, const std::string& text, Vec2 size, Vec2 at,
                int fontSize, ui::TextAnchor align = ui::TextAnchor::MiddleCenter) {
  ui::Text* label = ui::CreateText(name, parent, text, size, at, fontSize);
  label->alignment = align;
  label->raycastTarget = false;
  return label;
}

// A HUD group whose first three children the level controller switches on: a panel with the
// caption, the value and the target. `slash` puts a "/" between value and target on the
// panel (the speed trap's target text carries its own).
RectTransform* CounterGroup(const std::string& name, Transform* parent, Vec2 at, const std::string& caption,
                            const std::string& target, bool slash) {
  // The order of creation is the contract with the level controller: icon, value and target must
  // be children 0, 1 and 2. A new widget put in front of them would shift what the controller
  // switches on.
  RectTransform* group = ui::CreateUiObject(name, parent, {300, 56}, at);
  group->SetAnchors({0, 1}, {0, 1});
  ui::Image* icon = ui::CreateImage(name + " icon", &group->transform(), {300, 56}, {0, 0}, {}, kPanel);
  icon->raycastTarget = false;
  // Caption and slash hang from the icon, not from the group, so they stay out of the group's
  // child order and show and hide with the icon.
  Label(name + " caption", &icon->transform(), caption, {130, 50}, {-75, 0}, 20, ui::TextAnchor::MiddleLeft);
  if (slash) Label(name + " slash", &icon->transform(), "/", {20, 50}, {78, 0}, 26);
  ui::Text* value = Label(name + " value", &group->transform(), "0", {70, 50}, {33, 0}, 30, ui::TextAnchor::MiddleRight);
  ui::Text* goal = Label(name + " target", &group->transform(), target, {90, 50}, {140, 0}, 26, ui::TextAnchor::MiddleLeft);
  // Replaces the position given at creation: the target moves 15 units to the right, from 123 to
  // 138, when a slash has to fit between it and the value.
  goal->rectTransform().anchoredPosition = {slash ? 138.0f : 123.0f, 0};
  // The three children start switched off while the group itself stays active, so a level without
  // this objective shows nothing of it.
  icon->gameObject().SetActive(false);
  value->gameObject().SetActive(false);
  goal->gameObject().SetActive(false);
  return group;
}

// Builds the gauges under one scaled object and stores them in `menu`, which thereby gets the
// widgets it drives. Positions and sizes in here are in the dashboard's own 300 × 250 units,
// before the scaling.
void BuildDashboard(VehicleMenu& menu, Transform* hud) {
  // Bottom centre, between the thumbs' buttons, at three quarters of its size.
  RectTransform* dash = ui::CreateUiObject("Dashboard", hud, {300, 250}, {0, 95});
  dash->SetAnchors({0.5f, 0}, {0.5f, 0});
  // The scaled panel is 250 × 0.75 = 187.5 high, so with its centre at 95 its lower edge is 1.25
  // units above the bottom of the screen. A larger scale needs a higher position.
  dash->transform().SetLocalScale({0.75f, 0.75f, 1});
  Transform* d = &dash->transform();

  ui::Image* dial = ui::CreateImage("Speedometer", d, {300, 250}, {0, 0}, {}, kPanel);
  dial->raycastTarget = false;
  // The needle turns about its bottom end; 0 degrees points straight up, the speed turns it
  // clockwise.
  ui::Image* hub = ui::CreateImage("needleHub", d, {16, 16}, {0, 0}, {}, Color(0.9f, 0.9f, 0.9f, 1));
  hub->raycastTarget = false;
  ui::Image* needleImage = ui::CreateImage("needle", d, {6, 80}, {0, 0}, {}, kAccent);
  needleImage->rectTransform().pivot = {0.5f, 0};
  needleImage->raycastTarget = false;
  menu.needle = &needleImage->gameObject();

  menu.speedText = Label("speedText", d, "0 MPH", {260, 40}, {0, -32}, 30);
  menu.gearText = Label("gearText", d, "Gear: N", {260, 28}, {0, -62}, 22);

  // The RPM meter shows the motor's revs; nobody drags it.
  ui::Image* track = ui::CreateImage("rpmMeter", d, {260, 12}, {0, -88}, {}, Color(0.1f, 0.12f, 0.15f, 0.9f));
  auto* slider = track->gameObject().AddComponent<ui::Slider>();
  slider->interactable = false;
  slider->minValue = 0;
  slider->maxValue = 1;  // the motor's revs share, 0 idle .. 1 limiter
  ui::Image* fill = ui::CreateImage("Fill", &track->transform(), {260, 12}, {0, 0}, {}, Color(0.2f, 0.9f, 0.4f, 1));
  // Fills the meter's whole track; the slider gets this rect as its fill and shows the value with
  // it.
  fill->rectTransform().Stretch();
  fill->raycastTarget = false;
  slider->fillRect = &fill->rectTransform();
  menu.rpmMeter = slider;

  ui::Image* boostBack = ui::CreateImage("boostBack", d, {260, 10}, {0, -108}, {}, Color(0.1f, 0.12f, 0.15f, 0.9f));
  boostBack->raycastTarget = false;
  ui::Image* boost = ui::CreateImage("boostMeter", &boostBack->transform(), {260, 10}, {0, 0}, {}, Color(0.3f, 0.7f, 1, 1));
  boost->rectTransform().Stretch();
  // The fill amount needs the Filled type to show; the bar then uncovers along its width, and 0
  // starts it empty.
  boost->type = ui::Image::Type::Filled;
  boost->fillMethod = ui::Image::FillMethod::Horizontal;
  boost->SetFillAmount(0);
  boost->raycastTarget = false;
  menu.boostMeter = boost;

  menu.propertySetterText = Label("propertySetterText", d, "Normal Steering", {200, 26}, {20, 104}, 18);

  // Automatic gearbox switch, on by default; its check mark shows the state.
  ui::Image* box = ui::CreateImage("autoShiftToggle", d, {30, 30}, {-125, 104}, {}, Color(0.1f, 0.12f, 0.15f, 0.9f));
  auto* toggle = box->gameObject().AddComponent<ui::Toggle>();
  ui::Image* check = ui::CreateImage("Checkmark", &box->transform(), {18, 18}, {0, 0}, {}, kAccent);
  check->raycastTarget = false;
  toggle->graphic = check;
  // Set without notifying, so that building the HUD does not count as the player switching the
  // gearbox.
  toggle->SetIsOnWithoutNotify(true);
  menu.autoShiftToggle = toggle;
  // A separate label that takes no touches: the box beside it is what toggles, not the word.
  Label("autoShiftLabel", d, "AUTO", {60, 20}, {-125, 80}, 14);
}

// The driving buttons: steering and air roll at the left thumb, pedals, boost and handbrake
// at the right one. Sizes are canvas units of the 1280 × 720 reference (about 12 mm on a
// phone for the pedals).
void BuildDriveButtons(Transform* parent, MobileInput& input) {
  // The button callbacks outlive this function, so they hold a Ref and test it on use; once the
  // input component is gone, a press does nothing.
  Ref<MobileInput> in(&input);
  // Wraps an action on the input component into the callback without arguments that HoldButton
  // takes. The Ref and the action are copied in, so no local of this function is referred to
  // later.
  auto with = [in](auto action) {
    return [in, action] {
      if (MobileInput* m = in.Get()) action(*m);
    };
  };
  // Button positions are offsets from these corners, which keeps them under the thumbs on wider
  // screens. On the 1280 wide reference {-110, 120} from the bottom right puts the accelerator at
  // x = 1170.
  const Vec2 bottomLeft{0, 0}, bottomRight{1, 0};
  // Each button passes two callbacks, the first for the press and the second for the release. The
  // release has to send the neutral value, or the car would go on steering after the finger is
  // lifted.
  GameObject* left = hud::HoldButton(flow::names::kLeftButton, parent, hud::Icon::Left, hud::kBlue, 150, bottomLeft, {105, 110},
                                     with([](MobileInput& m) { m.LR_Control(-1); }), with([](MobileInput& m) { m.LR_Control(0); }));
  GameObject* right = hud::HoldButton(flow::names::kRightButton, parent, hud::Icon::Right, hud::kBlue, 150, bottomLeft, {275, 110},
                                      with([](MobileInput& m) { m.LR_Control(1); }), with([](MobileInput& m) { m.LR_Control(0); }));
  // Of the buttons built here the input component is given these two; the others reach it through
  // their callbacks alone.
  input.leftButton = left;
  input.rightButton = right;
  // Air roll has the opposite sign to steering: left sends 1 and right sends −1. Making it match
  // the steering buttons would reverse the roll.
  hud::HoldButton(flow::names::kRollLeftButton, parent, hud::Icon::RollLeft, hud::kPurple, 100, bottomLeft, {80, 280},
                  with([](MobileInput& m) { m.Air_LR_Control(1); }), with([](MobileInput& m) { m.Air_LR_Control(0); }));
  hud::HoldButton(flow::names::kRollRightButton, parent, hud::Icon::RollRight, hud::kPurple, 100, bottomLeft, {195, 280},
                  with([](MobileInput& m) { m.Air_LR_Control(-1); }), with([](MobileInput& m) { m.Air_LR_Control(0); }));

  // The pedals are on or off: a press sends the full value 1, with nothing in between.
  hud::HoldButton(flow::names::kAccelButton, parent, hud::Icon::Up, hud::kGreen, 170, bottomRight, {-110, 120},
                  with([](MobileInput& m) { m.SetAccel(1); }), with([](MobileInput& m) { m.SetAccel(0); }));
  hud::HoldButton(flow::names::kBrakeButton, parent, hud::Icon::Down, hud::kRed, 140, bottomRight, {-280, 95},
                  with([](MobileInput& m) { m.SetBrake(1); }), with([](MobileInput& m) { m.SetBrake(0); }));
  hud::HoldButton(flow::names::kBoostButton, parent, hud::Icon::Boost, hud::kOrange, 115, bottomRight, {-95, 300},
                  with([](MobileInput& m) { m.SetBoost(true); }), with([](MobileInput& m) { m.SetBoost(false); }));
  hud::HoldButton(flow::names::kHandbrakeButton, parent, hud::Icon::Handbrake, hud::kSlate, 105, bottomRight, {-235, 245},
                  with([](MobileInput& m) { m.SetEbrake(1); }), with([](MobileInput& m) { m.SetEbrake(0); }));
}

// Shows whether a rewarded video can be watched: until the ad layer offers one, the button
// says so and cannot be pressed.
class VideoButtonState : public Component {
 public:
  Ref<ui::Button> button;
  Ref<ui::Text> label;
  // Caption to put back when a video is ready, since "NO VIDEO" overwrites the button's text.
  std::string readyText;
  // Asks the ad service about ten times a second instead of in each frame. It counts unscaled
  // time, so the button keeps up to date while the game's time stands still behind a popup.
  void Update() override {
    sinceCheck += Time::unscaledDeltaTime();
    // `checked` lets the first Update through at once. After that, frames of 0.03 s add up to
    // 0.03, 0.06, 0.09 and 0.12, so the fourth one checks again.
    if (sinceCheck < 0.1f && checked) return;
    sinceCheck = 0;
    checked = true;
    // Looked up anew at each check, so a service that is registered later is found; with none
    // registered the button stays disabled.
    flow::AdService* ads = flow::Access<flow::AdService>::Get();
    const bool ready = ads && ads->HasRewardedVideo();
    if (ui::Button* b = button.Get()) b->interactable = ready;
    if (ui::Text* t = label.Get()) t->text = ready ? readyText : "NO VIDEO";
  }

 private:
  float sinceCheck = 0;
  bool checked = false;
};

// Puts a button under the control of a VideoButtonState. `readyText` should equal the caption the
// button was made with, because it replaces that caption as soon as a video is available.
void VideoButton(ui::Button& button, const std::string& readyText) {
  auto* state = button.gameObject().AddComponent<VideoButtonState>();
  state->button = &button;
  state->readyText = readyText;
  // Relies on the button having a child named "Text". Without one the label stays empty, and the
  // button is still enabled and disabled but its caption no longer changes.
  if (Transform* t = button.transform().Find("Text")) state->label = t->gameObject().GetComponent<ui::Text>();
  // Until the first check (the popup may open later) it offers nothing.
  button.interactable = false;
  if (ui::Text* t = state->label.Get()) t->text = "NO VIDEO";
}

// Builds the whole canvas in one pass: the components first, then the driving HUD, then the
// popups. The components receive pointers to the widgets as these are made, and the widgets reach
// the components through Refs, so a new widget must come after the component it is bound to.
GameObject* BuildLevelHud() {
  ui::Canvas* canvas = ui::CreateCanvas("LevelCanvas", 5);
  GameObject& canvasObject = canvas->gameObject();
  canvasObject.tag = flow::tags::kCanves;
  canvasObject.AddComponent<hud::CanvasFit>();
  Transform* root = &canvas->transform();

  // The spawner goes on first so every widget below can be bound to it.
  canvasObject.AddComponent<AudioSource>();
  auto* menu = canvasObject.AddComponent<VehicleMenu>();
  // The clip must be registered by the time this runs; RegisterCareerContent registers the game
  // clips before this prefab.
  menu->levelComplete = LoadClip(clips::kLevelComplete);
  // Car numbers are the garage's: the order of the car table.
  for (const CarSpec& car : GarageCars()) menu->vehicles.push_back(car.name);  // indexed by "CarSelected"
  auto* manager = canvasObject.AddComponent<CanvasManager_>();
  auto* input = canvasObject.AddComponent<MobileInput>();
  auto* settings = canvasObject.AddComponent<CarSettings>();
  // The callbacks below are kept by the buttons after this function returns, so they hold Refs,
  // not the raw pointers.
  Ref<CanvasManager_> hudRef(manager);
  Ref<MobileInput> inputRef(input);
  // Makes a click callback out of an action on the HUD controller and skips it if the controller
  // no longer exists. `onInput`, `onPause` and `onWin` do the same for their components.
  auto onHud = [hudRef](auto action) {
    return [hudRef, action] {
      if (CanvasManager_* m = hudRef.Get()) action(*m);
    };
  };
  auto onInput = [inputRef](auto action) {
    return [inputRef, action] {
      if (MobileInput* m = inputRef.Get()) action(*m);
    };
  };

  // The driving view hangs from this one object, while the popups hang from the canvas root.
  // Switching HUD_ off therefore hides the driving view as a whole and leaves the popups alone.
  RectTransform* hudGroup = ui::CreateUiObject(flow::names::kHudGroup, root, {1280, 720});
  hudGroup->Stretch();
  Transform* h = &hudGroup->transform();
  manager->HUD_ = &hudGroup->gameObject();
  // Under every widget: a drag across the free screen turns the orbit camera's view.
  ui::Image* dragArea = ui::CreateImage("CameraDragArea", h, {1280, 720}, {0, 0}, {}, Color(0, 0, 0, 0));
  dragArea->rectTransform().Stretch();
  dragArea->gameObject().AddComponent<UIDrag>();

  RectTransform* timerGroup = ui::CreateUiObject(flow::names::kLevelTimerGroup, h, {170, 76}, {0, -50});
  timerGroup->SetAnchors({0.5f, 1}, {0.5f, 1});
  ui::Image* timerBack = ui::CreateImage("timerBack", &timerGroup->transform(), {170, 76}, {0, 0},
                                         hud::Panel(hud::kPanelTop, hud::kPanelBottom, hud::kPanelBorder));
  timerBack->raycastTarget = false;
  ui::Text* timer = Label(flow::names::kTimerText, &timerGroup->transform(), "00", {170, 76}, {0, 0}, 48);
  timer->fontStyle = ui::FontStyle::Bold;
  timerGroup->gameObject().SetActive(false);  // the level controller shows it in timed levels
  // The controller gets both the group, to show or hide the timer, and the text inside it, to
  // write the time.
  manager->levelTimer = &timerGroup->gameObject();
  manager->timerText = timer;

  // The two counters share one position. That works because ParseLevel refuses a level that is
  // both a destruction and a speed-trap level.
  CounterGroup(flow::names::kDestructionGroup, h, {170, -140}, "DESTROY", "00", true);
  CounterGroup(flow::names::kSpeedTrapGroup, h, {170, -140}, "SPEED", "/ 0", false);  // never beside the other

  BuildDashboard(*menu, h);
  BuildVehicleHealthPanel(*h);

  ui::Text* stunt = Label("stuntText", h, "", {700, 60}, {0, 150}, 40);
  stunt->color = kAccent;
  menu->stuntText = stunt;
  ui::Text* score = Label("scoreText", h, "Score: 0", {300, 36}, {0, -100}, 24);
  Anchor(*score, {0.5f, 1});
  menu->scoreText = score;
  // The spawner and the car settings hold the same two texts, so a change made through one is what
  // the other sees.
  settings->stuntText = stunt;
  settings->scoreText = score;
  // Has nothing to draw. It gives the controller an object to switch on and off without a visible
  // effect, and serves below as its cash group too.
  RectTransform* stuntGroup = ui::CreateUiObject("stuntScore", h, {10, 10});
  manager->stuntScore = &stuntGroup->gameObject();

  // Top left: pause and the currencies.
  const Vec2 topLeft{0, 1}, topRight{1, 1};
  manager->pauseButton = hud::IconButton(flow::names::kPauseButton, h, hud::Icon::Pause, hud::kSlate, 90, topLeft, {60, -60},
                                         onInput([](MobileInput& m) { m.Pause(); }), hud::Click::ByHandler);
  RectTransform* cash = ui::CreateUiObject("cashObject", h, {330, 64}, {290, -60});
  // The group is 330 wide and centred at 290, so it covers 125 to 455 from the left edge. The
  // pause button ends at 105, which leaves a gap of 20.
  cash->SetAnchors(topLeft, topLeft);
  ui::Image* cashBack = ui::CreateImage("cashBack", &cash->transform(), {330, 64}, {0, 0},
                                        hud::Panel(hud::kPanelTop, hud::kPanelBottom, Color(1, 1, 1, 0.25f)));
  cashBack->raycastTarget = false;
  ui::CreateImage("coinIcon", &cash->transform(), {40, 40}, {-135, 0}, hud::Glyph(hud::Icon::Coin, Color(1, 0.82f, 0.2f, 1)))->raycastTarget = false;
  manager->coinText = Label("coinText", &cash->transform(), "0", {120, 50}, {-50, 0}, 28, ui::TextAnchor::MiddleLeft);
  ui::CreateImage("gemIcon", &cash->transform(), {40, 40}, {40, 0}, hud::Glyph(hud::Icon::Gem, Color(0.4f, 0.9f, 1, 1)))->raycastTarget = false;
  manager->gemText = Label("gemText", &cash->transform(), "0", {100, 50}, {115, 0}, 28, ui::TextAnchor::MiddleLeft);
  RectTransform* eggs = ui::CreateUiObject("easterEggStatus", h, {160, 40}, {290, -115});
  eggs->SetAnchors(topLeft, topLeft);
  manager->easterEggText = Label("easterEggText", &eggs->transform(), "0 / 3", {160, 40}, {0, 0}, 22);
  eggs->gameObject().SetActive(false);  // shown by the holiday layout only
  manager->easterEggStatus = &eggs->gameObject();
  // The cash group is what the stunt and chase layouts show; the currencies stay visible
  // beside it in every mode.
  manager->cashObject = &stuntGroup->gameObject();

  // Top right: the tools, the camera switch and the camera slider.
  manager->repairCar = hud::IconButton(flow::names::kRepairButton, h, hud::Icon::Repair, hud::kGreen, 90, topRight, {-60, -60},
                                       onInput([](MobileInput& m) { m.RepairCar(); }));
  manager->resetPos_Btn = hud::IconButton(flow::names::kResetButton, h, hud::Icon::Reset, hud::kBlue, 90, topRight, {-160, -60},
                                          onInput([](MobileInput& m) { m.ResetCarPos(); }));
  manager->respawnToCheckPoint_Btn = hud::IconButton(flow::names::kRespawnButton, h, hud::Icon::Respawn, hud::kBlue, 90, topRight,
                                                     {-260, -60}, onHud([](CanvasManager_& m) { m.RespawnTocheckpoint(); }));
  GameObject* skipPopup = nullptr;  // set below; the skip button opens it
  Ref<GameObject> skipPopupRef;
  // Made with an empty action because its popup does not exist yet: the popup has to come after
  // the HUD to lie above it. A callback written here would copy `skipPopupRef` while it is still
  // empty, so the real one is attached at the end of this function.
  auto* skipOpen = hud::IconButton(flow::names::kSkipButton, h, hud::Icon::Skip, hud::kOrange, 90, topRight, {-360, -60}, [] {});
  manager->skipbtn = skipOpen;
  // The camera is not part of this canvas, so it is looked up by name at the moment of the press.
  // If the camera or its input component is not there, the press does nothing.
  hud::IconButton(flow::names::kCameraButton, h, hud::Icon::Camera, hud::kSlate, 80, topRight, {-60, -160}, [] {
    if (GameObject* camera = GameObject::Find(flow::names::kMainCameraObject))
      if (auto* control = camera->GetComponent<BasicCameraInput>()) control->SwitchCamera();
  }, hud::Click::ByHandler);
  ui::Image* track = ui::CreateImage(flow::names::kCameraSlider, h, {240, 26}, {-250, -160}, hud::Pill(hud::kSlate));
  // Overrides the position from the creation call. The slider covers 120 to 360 units from the
  // right edge, next to the camera button, which ends at 100.
  Anchor(*track, topRight).anchoredPosition = {-240, -160};
  auto* slider = track->gameObject().AddComponent<ui::Slider>();
  // The range is symmetric, so that 0, the resting value, puts the knob in the middle.
  slider->minValue = -1;
  slider->maxValue = 1;
  ui::Image* knob = ui::CreateImage("Handle", &track->transform(), {44, 44}, {0, 0}, hud::RoundButton(hud::Icon::Camera, hud::kOrange));
  knob->raycastTarget = false;
  slider->handleRect = &knob->rectTransform();
  // Set without notifying and before the listener is added, so building the HUD does not move the
  // camera.
  slider->SetValueWithoutNotify(0);
  slider->onValueChanged.AddListener([inputRef](float) {
    if (MobileInput* m = inputRef.Get()) m->CamSlider();
  });
  // Let go of the slider and it springs back to the middle, so the view settles again.
  auto* sliderRelease = track->gameObject().AddComponent<ui::EventTrigger>();
  Ref<ui::Slider> sliderRef(slider);
  sliderRelease->onPointerUp.AddListener([sliderRef](ui::PointerEventData&) {
    // SetValue notifies, unlike the silent call above, so CamSlider also runs for the return to
    // the middle. A silent reset would move the knob and leave the camera unaware of it.
    if (ui::Slider* s = sliderRef.Get()) s->SetValue(0);
  });

  // Comes after the drag area, so that a finger on a pedal does not turn the camera.
  BuildDriveButtons(h, *input);

  // Popups, above the HUD.
  Transform* panel = nullptr;
  // Popup returns the popup's object and writes the parent for its contents to `panel`. The same
  // variable serves all the popups in turn, so the contents of one must be added before the next
  // Popup call.
  GameObject* pause = hud::Popup(flow::names::kPausePanel, root, "PAUSED", {620, 470}, &panel);
  auto* pausePanel = pause->AddComponent<PausePanel>();
  Ref<PausePanel> pauseRef(pausePanel);
  auto onPause = [pauseRef](auto action) {
    return [pauseRef, action] {
      if (PausePanel* p = pauseRef.Get()) action(*p);
    };
  };
  hud::LabelButton(flow::names::kResumeButton, panel, "RESUME", hud::kGreen, {300, 76}, {0, 100},
                   onPause([](PausePanel& p) { p.Resume(); }), hud::Icon::Play, hud::Click::ByHandler);
  hud::LabelButton(flow::names::kPauseRestartButton, panel, "RESTART", hud::kBlue, {300, 76}, {0, 10},
                   onPause([](PausePanel& p) { p.Restart(); }), hud::Icon::Reset, hud::Click::ByHandler);
  hud::LabelButton(flow::names::kPauseHomeButton, panel, "HOME", hud::kSlate, {300, 76}, {0, -80},
                   onPause([](PausePanel& p) { p.Home(); }), hud::Icon::Home, hud::Click::ByHandler);
  Label("controlsCaption", panel, "CONTROLS", {300, 30}, {0, -135}, 20);
  // The two scheme buttons pass their scheme's constant to the same method, and the input
  // component keeps both buttons. At y = −190 and 84 high they end at −232, just inside the
  // panel's lower edge at −235, so there is no room for another row below.
  input->tiltCtrl = hud::IconButton(flow::names::kTiltButton, panel, hud::Icon::Tilt, hud::kPurple, 84, {0.5f, 0.5f}, {-60, -190},
                                    onInput([](MobileInput& m) { m.PausePanelControl(flow::controlSchemes::kTilt); }), hud::Click::ByHandler);
  input->buttonCtrl = hud::IconButton(flow::names::kButtonSchemeButton, panel, hud::Icon::Buttons, hud::kPurple, 84, {0.5f, 0.5f},
                                      {60, -190}, onInput([](MobileInput& m) { m.PausePanelControl(flow::controlSchemes::kButton); }), hud::Click::ByHandler);
  input->pausePanel = pause;

  GameObject* complete = hud::Popup(flow::names::kCompletePopup, root, "LEVEL COMPLETE", {720, 480}, &panel);
  // The component sits on this popup but also serves the lose and go-home popups, whose buttons
  // call its Restart and Home. Removing it from here would leave those buttons without effect.
  auto* win = complete->AddComponent<WinPopUp>();
  manager->completePopup = complete;
  manager->winPopUp = win;
  Ref<WinPopUp> winRef(win);
  auto onWin = [winRef](auto action) {
    return [winRef, action] {
      if (WinPopUp* w = winRef.Get()) action(*w);
    };
  };
  ui::CreateImage("rewardCoin", panel, {64, 64}, {-110, 95}, hud::Glyph(hud::Icon::Coin, Color(1, 0.82f, 0.2f, 1)))->raycastTarget = false;
  ui::Text* reward = Label("rewardText", panel, "2000", {200, 80}, {30, 95}, 60, ui::TextAnchor::MiddleLeft);
  reward->fontStyle = ui::FontStyle::Bold;
  reward->color = Color(1, 0.85f, 0.3f, 1);
  win->rewardText = reward;
  // Doubling the reward goes through the HUD controller, not through WinPopUp like the three
  // buttons below.
  ui::Button* twice = hud::LabelButton(flow::names::kReward2xButton, panel, "2X REWARD", hud::kPurple, {360, 76}, {0, 5},
                                       onHud([](CanvasManager_& m) { m.Reward2xWatchVideo(); }), hud::Icon::Video);
  // Has to follow the button's creation, as it looks for the text child made there.
  VideoButton(*twice, "2X REWARD");
  win->btn2x = &twice->gameObject();
  // Below the popup's panel: one of the maker's other games.
  BuildNativeAdPanel(&complete->transform(), "LevelComplete", 520, 100, 0, -305);
  // Three buttons of 210 at a spacing of 225 leave gaps of 15 and cover −330 to 330 of the 720
  // wide panel.
  hud::LabelButton(flow::names::kCompleteNextButton, panel, "LEVELS", hud::kGreen, {210, 76}, {-225, -120},
                   onWin([](WinPopUp& w) { w.LevelScreen(); }), hud::Icon::Play, hud::Click::ByHandler);
  hud::LabelButton(flow::names::kCompleteRestartButton, panel, "RETRY", hud::kBlue, {210, 76}, {0, -120},
                   onWin([](WinPopUp& w) { w.Restart(); }), hud::Icon::Reset, hud::Click::ByHandler);
  hud::LabelButton(flow::names::kCompleteHomeButton, panel, "HOME", hud::kSlate, {210, 76}, {225, -120},
                   onWin([](WinPopUp& w) { w.Home(); }), hud::Icon::Home, hud::Click::ByHandler);

  GameObject* lose = hud::Popup(flow::names::kLosePopup, root, "LEVEL FAILED", {640, 400}, &panel, Color(1, 0.4f, 0.35f, 1));
  manager->losePopup = lose;
  Label("loseBody", panel, "Out of time. Have another go!", {560, 50}, {0, 40}, 28);
  // Uses the component of the complete popup, as this popup has none of its own.
  hud::LabelButton(flow::names::kLoseRestartButton, panel, "RETRY", hud::kGreen, {240, 76}, {-135, -90},
                   onWin([](WinPopUp& w) { w.Restart(); }), hud::Icon::Reset, hud::Click::ByHandler);
  hud::LabelButton(flow::names::kLoseHomeButton, panel, "HOME", hud::kSlate, {240, 76}, {135, -90},
                   onWin([](WinPopUp& w) { w.Home(); }), hud::Icon::Home, hud::Click::ByHandler);

  GameObject* welcome = hud::Popup(flow::names::kWelcomePopup, root, "WELCOME, DRIVER!", {760, 470}, &panel);
  manager->welcomePopUp = welcome;
  ui::Text* body = Label("welcomeBody", panel,
                         "Take this car for a spin: you have <color=#ffb040>60 seconds</color> to drive, jump and "
                         "crash as you like. Hold the green pedal to go, the arrows to steer.",
                         {660, 170}, {0, 30}, 28);
  body->raycastTarget = false;
  // The start goes through the HUD controller, which also holds this popup as `welcomePopUp`.
  hud::LabelButton(flow::names::kWelcomeStartButton, panel, "START", hud::kGreen, {300, 84}, {0, -150},
                   onHud([](CanvasManager_& m) { m.StartWelcomelevel(); }), hud::Icon::Play);

  GameObject* goHome = hud::Popup(flow::names::kGoToHomePopup, root, "TIME'S UP!", {660, 400}, &panel);
  manager->goToHomePopUp = goHome;
  Label("goHomeBody", panel, "Great driving! Your garage and the career are waiting.", {580, 100}, {0, 30}, 28);
  // The popup's one button, so from here the way on is the main menu.
  hud::LabelButton(flow::names::kGoHomeButton, panel, "MAIN MENU", hud::kGreen, {320, 84}, {0, -110},
                   onWin([](WinPopUp& w) { w.Home(); }), hud::Icon::Home, hud::Click::ByHandler);

  skipPopup = hud::Popup(flow::names::kSkipPopup, root, "SKIP CHECKPOINT", {640, 420}, &panel);
  // Must be filled before the callbacks below are made: they copy the Ref as it is at that moment.
  skipPopupRef = skipPopup;
  Label("skipBody", panel, "Jump straight to the next ring.", {560, 50}, {0, 60}, 28);
  // Shared by the three buttons of this popup; the first two run it ahead of their own action.
  auto closeSkip = [skipPopupRef] {
    if (GameObject* p = skipPopupRef.Get()) p->SetActive(false);
  };
  // The popup closes first, so it is out of the way whatever the controller then does with the
  // request. Paying with a gem and watching a video differ in the controller method they call.
  manager->skipBtn_Gem = hud::LabelButton(flow::names::kSkipGemButton, panel, "1 GEM", hud::kBlue, {240, 76}, {-135, -40},
                                          [hudRef, closeSkip] {
                                            closeSkip();
                                            if (CanvasManager_* m = hudRef.Get()) m->skipCheckPoint_Gem();
                                          }, hud::Icon::Gem);
  ui::Button* skipVideo = hud::LabelButton(flow::names::kSkipVideoButton, panel, "FREE", hud::kPurple, {240, 76}, {135, -40},
                                           [hudRef, closeSkip] {
                                             closeSkip();
                                             if (CanvasManager_* m = hudRef.Get()) m->SkipBtn();
                                           }, hud::Icon::Video);
  // The gem button stays usable without a video; this one waits for the ad service.
  VideoButton(*skipVideo, "FREE");
  hud::LabelButton("SkipCloseButton", panel, "CLOSE", hud::kSlate, {200, 64}, {0, -140}, closeSkip);
  // Swaps the empty action from the button's creation for the real one. This clears whatever
  // listeners IconButton had added, which is why the new one plays the click itself.
  skipOpen->onClick.RemoveAllListeners();
  skipOpen->onClick.AddListener([hudRef, skipPopupRef] {
    PlayClick();
    // The controller is told first and the popup shown after it, so the popup ends up visible
    // whatever SkipPopUp does to it.
    if (CanvasManager_* m = hudRef.Get()) m->SkipPopUp();
    if (GameObject* p = skipPopupRef.Get()) p->SetActive(true);
  });
  // The canvas object carries the components and is the root of their widgets, so returning it
  // hands over the complete HUD.
  return &canvasObject;
}

}  // namespace

// Registers the function that builds the canvas under the name that CareerLevelSteps instantiates,
// so the two must use the same constant.
void RegisterLevelHudPrefab() { Resources::RegisterPrefab(kLevelHudPrefab, BuildLevelHud); }

}  // namespace content::career

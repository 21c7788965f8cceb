// The level HUD canvas (tag "Canves"): the countdown group, the destruction and speed-trap
// groups the level controller binds, the dashboard of the spawner, and the level-end banner.
// The spawner VehicleMenu lives on the canvas object itself.
#include "content/career/CareerContent.h"
#include "content/cars/CarTable.h"
#include "content/standin/LevelResultBanner.h"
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

constexpr Color kPanel{0.05f, 0.07f, 0.1f, 0.6f};
constexpr Color kAccent{1.0f, 0.55f, 0.1f, 1};

RectTransform& Anchor(Component& widget, Vec2 anchor) {
  RectTransform& rect = ui::EnsureRect(widget.gameObject());
  rect.SetAnchors(anchor, anchor);
  return rect;
}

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
  RectTransform* group = ui::CreateUiObject(name, parent, {300, 56}, at);
  group->SetAnchors({0, 1}, {0, 1});
  ui::Image* icon = ui::CreateImage(name + " icon", &group->transform(), {300, 56}, {0, 0}, {}, kPanel);
  icon->raycastTarget = false;
  Label(name + " caption", &icon->transform(), caption, {130, 50}, {-75, 0}, 20, ui::TextAnchor::MiddleLeft);
  if (slash) Label(name + " slash", &icon->transform(), "/", {20, 50}, {78, 0}, 26);
  ui::Text* value = Label(name + " value", &group->transform(), "0", {70, 50}, {33, 0}, 30, ui::TextAnchor::MiddleRight);
  ui::Text* goal = Label(name + " target", &group->transform(), target, {90, 50}, {140, 0}, 26, ui::TextAnchor::MiddleLeft);
  goal->rectTransform().anchoredPosition = {slash ? 138.0f : 123.0f, 0};
  icon->gameObject().SetActive(false);
  value->gameObject().SetActive(false);
  goal->gameObject().SetActive(false);
  return group;
}

void BuildDashboard(VehicleMenu& menu, Transform* hud) {
  RectTransform* dash = ui::CreateUiObject("Dashboard", hud, {300, 250}, {-170, 145});
  dash->SetAnchors({1, 0}, {1, 0});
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
  fill->rectTransform().Stretch();
  fill->raycastTarget = false;
  slider->fillRect = &fill->rectTransform();
  menu.rpmMeter = slider;

  ui::Image* boostBack = ui::CreateImage("boostBack", d, {260, 10}, {0, -108}, {}, Color(0.1f, 0.12f, 0.15f, 0.9f));
  boostBack->raycastTarget = false;
  ui::Image* boost = ui::CreateImage("boostMeter", &boostBack->transform(), {260, 10}, {0, 0}, {}, Color(0.3f, 0.7f, 1, 1));
  boost->rectTransform().Stretch();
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
  toggle->SetIsOnWithoutNotify(true);
  menu.autoShiftToggle = toggle;
  Label("autoShiftLabel", d, "AUTO", {60, 20}, {-125, 80}, 14);
}

GameObject* BuildLevelHud() {
  ui::Canvas* canvas = ui::CreateCanvas("LevelCanvas", 5);
  GameObject& canvasObject = canvas->gameObject();
  canvasObject.tag = flow::tags::kCanves;
  Transform* root = &canvas->transform();

  // The spawner goes on first so every widget below can be bound to it.
  canvasObject.AddComponent<AudioSource>();
  auto* menu = canvasObject.AddComponent<VehicleMenu>();
  menu->levelComplete = LoadClip(clips::kLevelComplete);
  // Car numbers are the garage's: the order of the car table.
  for (const CarSpec& car : kCarTable) menu->vehicles.push_back(car.name);

  RectTransform* hud = ui::CreateUiObject("HUD", root, {1280, 720});
  hud->Stretch();
  Transform* h = &hud->transform();

  RectTransform* timerGroup = ui::CreateUiObject(flow::names::kLevelTimerGroup, h, {160, 70}, {0, -50});
  timerGroup->SetAnchors({0.5f, 1}, {0.5f, 1});
  ui::Image* timerBack = ui::CreateImage("timerBack", &timerGroup->transform(), {160, 70}, {0, 0}, {}, kPanel);
  timerBack->raycastTarget = false;
  Label(flow::names::kTimerText, &timerGroup->transform(), "00", {160, 70}, {0, 0}, 48);

  CounterGroup(flow::names::kDestructionGroup, h, {170, -60}, "DESTROY", "00", true);
  CounterGroup(flow::names::kSpeedTrapGroup, h, {170, -60}, "SPEED", "/ 0", false);  // never beside the other

  BuildDashboard(*menu, h);
  BuildVehicleHealthPanel(*h);

  ui::Text* stunt = Label("stuntText", h, "", {700, 60}, {0, 150}, 40);
  stunt->color = kAccent;
  menu->stuntText = stunt;
  ui::Text* score = Label("scoreText", h, "Score: 0", {300, 36}, {0, -100}, 24);
  Anchor(*score, {0.5f, 1});
  menu->scoreText = score;

  RectTransform* banner = ui::CreateUiObject("LevelResult", root, {1280, 720});
  banner->Stretch();
  ui::Image* shade = ui::CreateImage("LevelResultShade", &banner->transform(), {1280, 720}, {0, 0}, {}, Color(0, 0, 0, 0.45f));
  shade->rectTransform().Stretch();
  shade->raycastTarget = false;
  ui::Text* caption = Label("LevelResultCaption", &banner->transform(), "", {1000, 120}, {0, 40}, 72);
  caption->fontStyle = ui::FontStyle::Bold;
  ui::Text* detail = Label("LevelResultDetail", &banner->transform(), "", {1000, 60}, {0, -50}, 30);
  banner->gameObject().SetActive(false);

  auto* result = canvasObject.AddComponent<standin::LevelResultBanner>();
  result->banner = &banner->gameObject();
  result->caption = caption;
  result->detail = detail;
  result->hud = &hud->gameObject();
  return &canvasObject;
}

}  // namespace

void RegisterLevelHudPrefab() { Resources::RegisterPrefab(kLevelHudPrefab, BuildLevelHud); }

}  // namespace content::career

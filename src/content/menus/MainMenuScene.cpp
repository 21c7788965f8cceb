// Scene 2, "Main Menu": the garage stage (a lit showroom with the car on a turntable), the
// menu camera with its two viewpoints and orbit, and the menu canvas with every panel: the
// root panel, the garage with its paint and bumper tools and video popups, the mode
// selection, the settings, the quit and rate prompts, and the achievements.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "achievements/AchievementData.h"
#include "achievements/AchievementManager.h"
#include "content/cars/ExtraCars.h"
#include "content/menus/GarageContent.h"
#include "content/menus/MenuArt.h"
#include "content/menus/MenuScenes.h"
#include "content/menus/MenuTour.h"
#include "content/AdsContent.h"
#include "content/AutoPlayer.h"
#include "flow/Keys.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "flow/UiSound.h"
#include "garage/CarSelection.h"
#include "garage/MouseOrbit.h"
#include "garage/UpgradeManager.h"
#include "menus/BackButtonInput.h"
#include "menus/MainMenu.h"
#include "menus/ModeSelection.h"
#include "menus/RateUsManager.h"
#include "menus/SafeArea.h"
#include "menus/screenshots_.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/GameClips.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/CanvasGroup.h"
#include "promo/NewGame.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/UiFactory.h"

namespace content::menu {

using namespace cc;
using ui::Button;
using ui::RectTransform;

namespace {

/// Turns the stage's turntable slowly.
class Turntable : public Component {
 public:
  // At 10 degrees a second a full turn takes 36 seconds.
  float degreesPerSecond = 10;
  void Update() override {
    // Multiplying on the right turns the table about its own vertical axis by this frame's share
    // of the speed. It uses scaled time, so the table stands still when the time scale is zero,
    // unlike the panels' ease.
    transform().SetLocalRotation(transform().localRotation() * Euler(0, degreesPerSecond * Time::deltaTime(), 0));
  }
};

/// Keeps the stage's width in view on any screen: on a screen narrower than 16:9 (a phone
/// held upright) the vertical field of view grows so the horizontal one stays.
class KeepHorizontalView : public Component {
 public:
  // Vertical angle in degrees, used as it is at 16:9 and wider. The scene builder sets it to the
  // same constant as the camera's own angle, so the two agree from the first frame.
  float landscapeFieldOfView = 24;
  // Writes the camera's field of view each frame, so a rotated phone or resized window is picked
  // up at once. A field of view set elsewhere on this camera is overwritten here; change
  // landscapeFieldOfView instead.
  void LateUpdate() override {
    auto* camera = gameObject().GetComponent<Camera>();
    if (!camera) return;
    const float aspect = camera->aspect(), wide = 16.0f / 9.0f;
    float fov = landscapeFieldOfView;
    // The horizontal half-angle's tangent is the vertical one's times the aspect, so the vertical
    // tangent is scaled by wide / aspect. At 9:16 with 24 degrees: tan 12 is 0.2126, times 1.778 /
    // 0.5625 gives 0.672, whose arctangent is 33.9, so the angle becomes about 67.8 degrees. The
    // test for a positive aspect keeps a view without size from dividing by zero.
    if (aspect > 0 && aspect < wide)
      fov = 2 * std::atan(std::tan(landscapeFieldOfView * 0.5f * kDeg2Rad) * wide / aspect) * kRad2Deg;
    camera->fieldOfView = fov;
  }
};

/// Eases a panel in each time it opens: its group fades from faint to full and it grows a
/// little to its size. Unscaled time, so a paused game's panels still ease.
class PanelEase : public Component {
 public:
  // Length of the ease in real seconds, about 14 frames at 60 frames a second. Update divides by
  // it.
  float seconds = 0.22f;
  // Applies the starting look at once instead of waiting for Update, so a reopened panel does not
  // show one frame at full size and opacity before it eases. The start is 0.25 alpha and 0.94
  // scale.
  void OnEnable() override {
    t = 0;
    Apply();
  }
  void Update() override {
    // Once the ease is over the alpha and scale are left alone, so other code can change them
    // until the panel is enabled again.
    if (t >= 1) return;
    t = std::min(1.0f, t + Time::unscaledDeltaTime() / seconds);
    Apply();
  }

 private:
  void Apply() {
    // Fast at first, slow at the end. Halfway, t = 0.5 gives e = 0.75, hence alpha 0.8125 and
    // scale 0.985; at t = 1 both are exactly 1.
    const float e = 1 - (1 - t) * (1 - t);  // ease out
    if (auto* group = gameObject().GetComponent<ui::CanvasGroup>()) group->alpha = 0.25f + 0.75f * e;
    const float scale = 0.94f + 0.06f * e;
    transform().SetLocalScale(Vec3(scale, scale, 1));
  }
  // Progress from 0 to 1. It starts as finished, so Update has nothing to do until OnEnable sets
  // it back to 0.
  float t = 1;
};

// The group goes on before PanelEase, because Apply looks it up and skips the fade when there is
// none. An existing group is reused, but PanelEase is added without a check, so call this once per
// panel.
void Ease(Component& panel) {
  GameObject& go = panel.gameObject();
  if (!go.GetComponent<ui::CanvasGroup>()) go.AddComponent<ui::CanvasGroup>();
  go.AddComponent<PanelEase>();
}
// The same steps for a caller that has the object and not one of its components, as with the
// settings panel.
void Ease(GameObject& go) {
  if (!go.GetComponent<ui::CanvasGroup>()) go.AddComponent<ui::CanvasGroup>();
  go.AddComponent<PanelEase>();
}

// The turntable's top, which the orbit camera circles, and the two viewpoints.
const Vec3 kStageTarget{0, 0.9f, 0};
// Used both for the garage viewpoint and for MouseOrbit's distance. The hand-over between them
// stays smooth only while both take this one value.
constexpr float kOrbitDistance = 15;
// Vertical degrees, given to the camera and to KeepHorizontalView alike.
constexpr float kViewFieldOfView = 24;

// Sets both anchors to one point of the parent, so the position given at creation becomes an
// offset from that point. {0, 0} is bottom left and {1, 1} top right: the title at {330, -70} with
// anchor {0, 1} is placed 330 in from the left and 70 down from the top.
RectTransform& Anchor(Component& widget, Vec2 anchor) {
  RectTransform& rect = ui::EnsureRect(widget.gameObject());
  rect.SetAnchors(anchor, anchor);
  return rect;
}

// An empty rect that fills its parent, used for whole panels and for holders. Children anchored to
// its edges therefore follow the screen's shape.
RectTransform* Group(const std::string& name, Transform* parent) {
  RectTransform* rect = ui::CreateUiObject(name, parent);
  rect->Stretch();
  rect->sizeDelta = {0, 0};
  return rect;
}

template <class F>
void OnClick(Button* button, F&& call) {
  // No sound is added here, so use it where the called method takes care of the click; with the
  // other helper such a button would click twice.
  button->onClick.AddListener(std::forward<F>(call));
}
/// For buttons whose handler plays no click of its own.
template <class F>
void OnClickWithSound(Button* button, F&& call) {
  // The closure keeps its own copy of the handler, so a local lambda may be passed in. The sound
  // comes before the action, which may hide the panel or start a scene load. The closure is not
  // mutable, so a handler that changes its own captures will not compile.
  button->onClick.AddListener([call = std::forward<F>(call)] {
    PlayClick();
    call();
  });
}

// Makes a new material on each call. Where several objects should share one, as the walls do, the
// caller keeps the result in a variable.
std::shared_ptr<Material> Lit(Color c, float gloss = 0.4f, float metal = 0) {
  auto m = std::make_shared<Material>(ShaderKind::Lit, c);
  m->SetFloat("_Glossiness", gloss);
  m->SetFloat("_Metallic", metal);
  return m;
}

// Position and rotation are local to the parent. The default rotation is the identity, written
// with w first. The mesh and material are shared pointers, so one pair can serve many objects.
GameObject* Solid(const char* name, Transform* parent, const std::shared_ptr<Mesh>& mesh, Vec3 at,
                  const std::shared_ptr<Material>& material, Quat rotation = Quat(1, 0, 0, 0)) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(at);
  go->transform().SetLocalRotation(rotation);
  go->AddComponent<MeshFilter>(mesh);
  go->AddComponent<MeshRenderer>(material);
  return go;
}

// What the rest of the scene needs from the stage: the turntable, which becomes the parent of the
// display cars, and the point the orbit camera circles. The scene's objects own the transforms;
// these pointers only refer to them.
struct Stage {
  Transform* turntable = nullptr;
  Transform* target = nullptr;
};

// A showroom: a dark glossy floor, a lit turntable, curved backdrop walls with light strips.
Stage BuildStage() {
  // A reference to the settings in force, so the assignments below take effect directly and there
  // is nothing to hand back.
  RenderSettings& settings = RenderSettings::Current();
  settings.ambientSky = Color(0.42f, 0.44f, 0.52f, 1);
  settings.ambientGround = Color(0.16f, 0.15f, 0.15f, 1);
  settings.sky.zenith = Color(0.05f, 0.07f, 0.12f, 1);
  settings.sky.horizon = Color(0.2f, 0.24f, 0.32f, 1);
  settings.sky.sunGlow = 0;

  GameObject* sun = GameObject::Create(flow::names::kSunName);
  auto* light = sun->AddComponent<Light>();
  light->shadows = LightShadows::Soft;
  light->intensity = 1.05f;
  light->color = Color(1, 0.97f, 0.92f);
  sun->transform().SetRotation(Euler(62, 150, 0));

  GameObject* stage = GameObject::Create("Garage Stage");
  Transform* s = &stage->transform();
  Solid("Floor", s, MeshBuilders::Cylinder(22, 0.1f, 48), {0, -0.05f, 0}, Lit(Color(0.12f, 0.13f, 0.15f), 0.8f, 0.2f));
  // Slightly wider than the table (3.7 against 3.5) and set a little lower, so it shows as an
  // orange rim.
  Solid("Turntable Ring", s, MeshBuilders::Cylinder(3.7f, 0.12f, 64), {0, 0.02f, 0}, Lit(Color(0.95f, 0.55f, 0.1f), 0.6f));
  GameObject* table = Solid("Turntable", s, MeshBuilders::Cylinder(3.5f, 0.18f, 64), {0, 0.05f, 0},
                            Lit(Color(0.3f, 0.32f, 0.36f), 0.7f, 0.4f));
  // Only the table turns. The display cars are its children and turn with it, while the ring,
  // floor, walls and lamps are its siblings and stay still.
  table->AddComponent<Turntable>();
  // Curved backdrop behind the car as the cameras see it (they look towards -z and -x).
  auto wall = Lit(Color(0.2f, 0.22f, 0.27f), 0.2f);
  // The strips are emissive, so they look lit without a light of their own. One material serves
  // all the white strips and another all the orange ones.
  auto strip = std::make_shared<Material>(ShaderKind::Emissive, Color(1, 1, 1));
  strip->SetColor("_EmissionColor", Color(0.9f, 0.92f, 1));
  auto accent = std::make_shared<Material>(ShaderKind::Emissive, Color(1, 0.6f, 0.15f));
  accent->SetColor("_EmissionColor", Color(1, 0.5f, 0.1f));
  for (int i = 0; i < 9; ++i) {
    // Nine walls from 120 to 300 degrees, half a circle. The first stands towards +x and -z, the
    // fifth, at 210, faces the cameras from behind the car, and the last is towards -x. The side
    // the cameras stand on stays open.
    const float angle = 120.0f + i * 22.5f;  // from behind-right round to the left
    const Quat turn = Euler(0, angle, 0);
    const Vec3 out = turn * Vec3(0, 0, 1);
    // At radius 15 a step of 22.5 degrees needs panels about 6 wide, so 8.6 overlaps its
    // neighbours and leaves no gaps. The walls are 0.3 thick, with the inner face at 14.85; the
    // strips, 0.1 thick at 14.8, end on that face and stand out towards the car.
    Solid("Wall", s, MeshBuilders::Box({8.6f, 9, 0.3f}), out * 15.0f + Vec3(0, 4.5f, 0), wall, turn);
    Solid("Light Strip", s, MeshBuilders::Box({7.6f, 0.18f, 0.1f}), out * 14.8f + Vec3(0, 6.2f, 0), strip, turn);
    Solid("Accent Strip", s, MeshBuilders::Box({8.6f, 0.1f, 0.1f}), out * 14.8f + Vec3(0, 0.35f, 0), accent, turn);
  }
  for (Vec3 at : {Vec3(-5, 6, 5), Vec3(5, 5, 4), Vec3(0, 6, -6)}) {
    GameObject* lamp = GameObject::Create("Stage Lamp", s);
    lamp->transform().SetLocalPosition(at);
    auto* point = lamp->AddComponent<Light>();
    point->type = LightType::Point;
    point->range = 16;
    point->intensity = 1.1f;
    point->color = Color(1, 0.92f, 0.82f);
  }
  // A child of the stage and not of the turntable, so the camera's aim does not spin with the car.
  // BuildViewpoints uses kStageTarget as a world position, so the stage has to stay at the origin
  // without rotation for the two to agree.
  GameObject* target = GameObject::Create("Car Target", s);
  target->transform().SetLocalPosition(kStageTarget);
  return {&table->transform(), &target->transform()};
}

// The two viewpoints: the menu's (the car on the right of the buttons) and the garage's,
// which is exactly where the orbit camera rests, so the hand-over does not jump.
void BuildViewpoints(Transform*& menuView, Transform*& garageView) {
  GameObject* garage = GameObject::Create("Car Selection Viewpoint");
  // Pitch and yaw of the orbit camera at rest. The scene builder gives MouseOrbit its target and
  // distance but no angles, so these two have to match the ones it starts from, or the view jumps
  // when it takes over.
  const Quat orbit = Euler(15.60002f, 208.0253f, 0);
  // Steps back from the target along the view direction, which leaves the target in the centre of
  // the picture. With these angles and a distance of 15 the camera stands near (6.8, 4.9, 12.8).
  garage->transform().SetPositionAndRotation(kStageTarget - orbit * Vec3(0, 0, 1) * kOrbitDistance, orbit);
  GameObject* menu = GameObject::Create("Main Menu Viewpoint");
  // Looking past the car on its left, so the car stands right of the menu's buttons.
  const Quat menuTurn = Euler(9, 226, 0);
  const Vec3 right = menuTurn * Vec3(1, 0, 0);
  // Aiming 2.4 to the left of the car moves it right in the picture. At 19 units the 16:9 view is
  // about 7.2 wide on either side of the centre, so the car stands about a third of the way to the
  // right edge. The extra 0.5 in height puts it a little below the middle.
  const Vec3 look = kStageTarget - right * 2.4f + Vec3(0, 0.5f, 0);
  menu->transform().SetPositionAndRotation(look - menuTurn * Vec3(0, 0, 1) * 19.0f, menuTurn);
  menuView = &menu->transform();
  garageView = &garage->transform();
}

}  // namespace

// Builds the whole menu in one call, and the order matters: stage and viewpoints, camera, cars,
// panels, then the components that tie them together, and the button handlers after those. Panels
// get their ease at the end, when all exist. Most widgets are kept in locals just so the later
// sections can hand them to CarSelection, MainMenu and BackButtonInput.
void BuildMainMenuScene() {
  RegisterMenuContent();
  const Stage stage = BuildStage();
  Transform *menuView = nullptr, *garageView = nullptr;
  BuildViewpoints(menuView, garageView);

  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->tag = flow::tags::kMainCamera;
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = kViewFieldOfView;
  cameraObject->AddComponent<KeepHorizontalView>()->landscapeFieldOfView = kViewFieldOfView;
  camera->farClipPlane = 200;
  cameraObject->AddComponent<AudioListener>();
  // Starts on the menu viewpoint, so the first frame already shows the menu's framing.
  cameraObject->transform().SetPositionAndRotation(menuView->position(), menuView->rotation());
  cameraObject->AddComponent<screenshots_>();
  auto* orbit = cameraObject->AddComponent<MouseOrbit>();
  orbit->target = stage.target;
  orbit->distance = kOrbitDistance;
  // Off while the menu has the camera; enabled now, it could pull the view away from the menu
  // viewpoint. CarSelection receives it below as mouseOrbit_.
  orbit->SetEnabled(false);

  // Display models of the sixteen cars, all hidden; the garage shows one.
  std::vector<CarSelection::Vehicle> cars;
  // The table row, the display model and the place in the list share the index i. Keep it so: an
  // entry skipped here would pair later cars with the wrong price and title.
  for (int i = 0; i < kGarageCarCount; ++i) {
    const CarSpec& entry = GarageCars()[static_cast<size_t>(i)];
    GameObject* model = BuildDisplayCar(i, stage.turntable);
    // All sixteen stand on the same turntable, so more than one active model would show cars
    // inside each other.
    model->SetActive(false);
    CarSelection::Vehicle v;
    v.vehicle = model;
    v.vehiclePrice = entry.price;
    v.gem = entry.gem;
    v.type = entry.currency;
    v.vehicleSpeed = entry.speedBar;
    v.vehicleWeight = entry.weightBar;
    v.vehicleGrip = entry.gripBar;
    v.vehicleTurbo = entry.turboBar;
    v.title = entry.title;
    cars.push_back(v);
  }

  // The canvas: everything lies inside the safe area.
  ui::Canvas* canvas = ui::CreateCanvas("Menu Canvas");
  FitCanvas(*canvas);
  GameObject* detector = GameObject::Create("Safe Area Detection");
  detector->AddComponent<SafeAreaDetection>();
  RectTransform* safe = Group("Safe Area", &canvas->transform());
  safe->gameObject().AddComponent<SafeAreaPanel>();

  // The object takes its name from the flow constants and carries the click's AudioSource, and
  // later CarSelection and MainMenu as well. The root, garage, mode, settings, quit and rate
  // panels are its children.
  RectTransform* holder = Group(flow::names::kMainMenuObject, &safe->transform());
  GameObject* menuObject = &holder->gameObject();
  auto* click = menuObject->AddComponent<AudioSource>();
  click->clip = Resources::Load<AudioClip>(clips::kClick);
  Transform* menuRoot = &holder->transform();

  // ---- Root panel (first child of "Main Menu").
  RectTransform* root = Group("Root Panel", menuRoot);
  Transform* r = &root->transform();
  ui::Text* title = Label("Title", r, "CRASH COURSE", {620, 90}, {330, -70}, 64, palette::kAccent, ui::TextAnchor::MiddleLeft);
  Anchor(*title, {0, 1});
  ui::Text* subtitle = Label("Subtitle", r, "stunts  -  wrecks  -  police chases", {620, 36}, {332, -122}, 24,
                             palette::kDim, ui::TextAnchor::MiddleLeft);
  Anchor(*subtitle, {0, 1});
  Button* play = MenuButton("Play Button", r, "PLAY", {300, 96}, {190, 90}, palette::kGreen, sprites::kPlay, 38);
  Anchor(*play, {0, 0.5f});
  Button* settingsButton = MenuButton("Settings Button", r, "Settings", {300, 70}, {190, -10}, palette::kPanelLight, sprites::kGear);
  Anchor(*settingsButton, {0, 0.5f});
  Button* achievementsButton =
      MenuButton("Achievements Button", r, "Achievements", {300, 70}, {190, -92}, palette::kPanelLight, sprites::kTrophy);
  Anchor(*achievementsButton, {0, 0.5f});
  Button* quitButton = MenuButton("Quit Button", r, "Quit", {300, 70}, {190, -174}, palette::kPanelLight, sprites::kQuit);
  Anchor(*quitButton, {0, 0.5f});
  // The small round links along the bottom.
  RectTransform* links = ui::CreateUiObject("Links", r, {420, 80}, {250, 60});
  links->SetAnchors({0, 0}, {0, 0});
  // Buttons 72 wide at steps of 84 leave gaps of 12; the five take 408 of the row's 420 units. The
  // x values are offsets from the row's centre.
  auto linkButton = [&](const char* name, const char* icon, float x) {
    Button* b = MenuButton(name, &links->transform(), "", {72, 72}, {x, 0}, palette::kBlue, icon);
    return b;
  };
  Button* rate = linkButton("Rate Button", sprites::kStar, -168);
  // Kept in a local because MainMenu receives this group further down as rateGroup.
  auto* rateGroup = rate->gameObject().AddComponent<ui::CanvasGroup>();
  Button* share = linkButton("Share Button", sprites::kShare, -84);
  Button* like = linkButton("Like Button", sprites::kThumb, 0);
  Button* more = linkButton("More Games Button", sprites::kPad, 84);
  Button* privacy = linkButton("Privacy Button", sprites::kInfo, 168);
  // Control scheme.
  RectTransform* controls = ui::CreateUiObject("Controls", r, {330, 90}, {-190, 60});
  controls->SetAnchors({1, 0}, {1, 0});
  Label("Controls Caption", &controls->transform(), "Steering", {330, 30}, {0, 48}, 22, palette::kDim);
  Button* tilt = MenuButton("Tilt Button", &controls->transform(), "Tilt", {156, 60}, {-82, 0}, palette::kAccent, sprites::kTilt, 24);
  Button* buttons = MenuButton("Buttons Button", &controls->transform(), "Buttons", {156, 60}, {82, 0}, palette::kAccent, sprites::kPad, 24);

  // The maker's other games: a native promotion panel and the new-game button.
  GameObject* nativeAd = BuildNativeAdPanel(r, "MainMenu", 440, 140, -250, 175);
  // Tested first, since the panel is built elsewhere and might come without a rect; in that case
  // it stays where it was put.
  if (auto* rt = nativeAd->GetComponent<RectTransform>()) rt->SetAnchors({1, 0.5f}, {1, 0.5f});
  Button* newGame = MenuButton("New Game Button", r, "More games", {260, 60}, {-250, 70}, palette::kPanelLight, sprites::kPad, 24);
  Anchor(*newGame, {1, 0.5f});
  auto* newGameLink = newGame->gameObject().AddComponent<NewGame>();
  Ref<NewGame> newGameRef(newGameLink);
  newGame->onClick.AddListener([newGameRef] {
    if (NewGame* n = newGameRef.Get()) n->NewGameButton();
  });

  // Currencies, top right, above every panel of the menu.
  RectTransform* topBar = ui::CreateUiObject("Top Bar", &safe->transform(), {420, 60}, {-225, -45});
  topBar->SetAnchors({1, 1}, {1, 1});
  ui::Text* coins = CurrencyPill("Coins", &topBar->transform(), sprites::kCoin, {-100, 0});
  ui::Text* gems = CurrencyPill("Gems", &topBar->transform(), sprites::kGem, {100, 0});
  // The same two texts also go to ModeSelection and MainMenu below. Several components can
  // therefore write them, and a change to their format has to be made in each.
  auto* bar = topBar->gameObject().AddComponent<TopBar>();
  bar->coins = coins;
  bar->gems = gems;

  // ---- Garage panel.
  RectTransform* garage = Group("Garage Panel", menuRoot);
  Transform* g = &garage->transform();
  // The drag area under the garage's buttons turns the orbit camera.
  ui::Image* drag = ui::CreateImage("Drag Area", g, {10, 10}, {0, 0}, {}, Color(0, 0, 0, 0));
  // Fully transparent, yet still a target for the pointer, unlike the decorative images that
  // switch raycastTarget off. It is the first thing created in the garage panel, so the buttons
  // made later lie above it and get their own presses.
  drag->rectTransform().Stretch();
  drag->rectTransform().sizeDelta = {0, 0};
  auto* trigger = drag->gameObject().AddComponent<ui::EventTrigger>();
  // Only the press is handled here: StartRotation is told that a drag begins, and nothing in this
  // scene listens for the release.
  trigger->onPointerDown.AddListener([orbitRef = Ref<MouseOrbit>(orbit)](ui::PointerEventData&) {
    if (MouseOrbit* o = orbitRef.Get()) o->StartRotation();
  });
  ui::Text* carName = Label("Car Name", g, "", {520, 70}, {0, -60}, 52, palette::kText);
  Anchor(*carName, {0.5f, 1});
  ui::Image* priceBG = Panel("Price BG", g, {260, 62}, {0, -122}, Color(0.04f, 0.05f, 0.08f, 0.8f));
  Anchor(*priceBG, {0.5f, 1});
  ui::Image* cashIcon = Icon("Price Icon", &priceBG->transform(), sprites::kCoin, {44, 44}, {-90, 0});
  ui::Text* price = Label("Price", &priceBG->transform(), "0", {170, 56}, {25, 0}, 34, palette::kGold, ui::TextAnchor::MiddleCenter);
  // Shares its place with the price panel, so only one of them should be visible for a car.
  // CarSelection holds both, as priceBG and unLockedBG.
  ui::Image* ownedBG = Panel("Owned BG", g, {200, 52}, {0, -122}, Color(0.1f, 0.45f, 0.2f, 0.85f));
  Anchor(*ownedBG, {0.5f, 1});
  Label("Owned", &ownedBG->transform(), "OWNED", {190, 48}, {0, 0}, 28);
  ui::Image* lock = Icon("Lock Screen", g, sprites::kLock, {90, 90}, {0, 150}, Color(1, 1, 1, 0.85f));
  Anchor(*lock, {0.5f, 0});
  Button* left = MenuButton("Left Arrow", g, "", {90, 110}, {65, 40}, palette::kPanelLight, sprites::kArrowLeft);
  Anchor(*left, {0, 0.5f});
  Button* right = MenuButton("Right Arrow", g, "", {90, 110}, {-65, 40}, palette::kPanelLight, sprites::kArrowRight);
  Anchor(*right, {1, 0.5f});
  // Four rating bars.
  ui::Image* specs = Panel("Specs", g, {300, 200}, {300, 250}, palette::kPanel);
  Anchor(*specs, {0, 0});
  // Filled by the loop in the order of specNames. CarSelection later takes them by index (0 speed,
  // 1 weight, 2 grip, 3 turbo), so a reordering has to be made in both places.
  ui::Image* specBars[4] = {};
  const char* specNames[4] = {"Speed", "Weight", "Grip", "Turbo"};
  const Color specColors[4] = {palette::kAccent, palette::kBlue, palette::kGreen, palette::kRed};
  for (int i = 0; i < 4; ++i) {
    // Rows 44 apart: 65, 21, -23 and -67 from the panel's centre.
    const float y = 65 - i * 44.0f;
    Label(std::string(specNames[i]) + " Caption", &specs->transform(), specNames[i], {100, 30}, {-85, y}, 22, palette::kDim,
          ui::TextAnchor::MiddleLeft);
    ui::Image* back = ui::CreateImage(std::string(specNames[i]) + " Track", &specs->transform(), {160, 14}, {60, y}, {},
                                      Color(0.2f, 0.22f, 0.28f, 1));
    back->raycastTarget = false;
    ui::Image* fill = ui::CreateImage(std::string(specNames[i]) + " Bar", &back->transform(), {160, 14}, {0, 0}, {}, specColors[i]);
    fill->rectTransform().Stretch();
    fill->rectTransform().sizeDelta = {0, 0};
    // The fill is stretched over its track and drawn as a horizontal fill, so a rating is shown by
    // the fill amount and the rect need not be resized.
    fill->type = ui::Image::Type::Filled;
    fill->fillMethod = ui::Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    specBars[i] = fill;
  }
  // Bottom bar: back, paint, bumpers, buy / select.
  RectTransform* bottom = ui::CreateUiObject("Bottom Bar", g, {1180, 100}, {0, 70});
  bottom->SetAnchors({0.5f, 0}, {0.5f, 0});
  Transform* b = &bottom->transform();
  Button* garageBack = MenuButton("Garage Back", b, "Back", {180, 76}, {-480, 0}, palette::kPanelLight, sprites::kBack);
  Button* paint = MenuButton("Paint Button", b, "Paint", {180, 76}, {-280, 0}, palette::kBlue, sprites::kPaint);
  Button* upgrade = MenuButton("Upgrade Button", b, "Bumpers", {200, 76}, {-70, 0}, palette::kBlue, sprites::kGear);
  Button* buy = MenuButton("Buy Button", b, "BUY", {260, 86}, {400, 0}, palette::kGreen, sprites::kCoin, 34);
  // Lies exactly on the Buy button: same size, same place. CarSelection gets both, and only one of
  // them should be active at a time.
  Button* select = MenuButton("Select Button", b, "SELECT", {260, 86}, {400, 0}, palette::kAccent, sprites::kPlay, 34);

  // The paint tools: the picker, a row of swatches, reset and done.
  ui::Image* customize = Panel("Customize Bar", g, {420, 440}, {-250, 20}, palette::kPanel);
  Anchor(*customize, {1, 0.5f});
  Transform* c = &customize->transform();
  Label("Paint Caption", c, "Paint", {380, 40}, {0, 190}, 30);
  ui::ColorPicker* picker = ui::CreateColorPicker("Color Picker", c, {360, 250}, {0, 40});
  const Color swatches[6] = {{0.85f, 0.1f, 0.1f, 1}, {0.95f, 0.55f, 0.05f, 1}, {0.95f, 0.85f, 0.1f, 1},
                             {0.1f, 0.6f, 0.25f, 1}, {0.1f, 0.35f, 0.85f, 1}, {0.08f, 0.08f, 0.08f, 1}};
  std::vector<Button*> swatchButtons;
  for (int i = 0; i < 6; ++i) {
    // Six swatches, 52 wide and 60 apart, from x = -150 to 150. Their handlers are attached
    // further down, by the same index.
    Button* swatch = MenuButton("Swatch " + std::to_string(i), c, "", {52, 44}, {-150 + i * 60.0f, -120}, swatches[i]);
    swatchButtons.push_back(swatch);
  }
  Button* reset = MenuButton("Reset Paint", c, "Stock", {170, 60}, {-95, -185}, palette::kPanelLight, sprites::kBack, 24);
  Button* done = MenuButton("Paint Done", c, "Done", {170, 60}, {95, -185}, palette::kGreen, sprites::kTick, 24);
  // The bumper menu.
  ui::Image* upgradeMenu = Panel("Upgrade Menu", g, {380, 330}, {-230, 20}, palette::kPanel);
  Anchor(*upgradeMenu, {1, 0.5f});
  Transform* u = &upgradeMenu->transform();
  Label("Bumper Caption", u, "Front bumper", {340, 40}, {0, 130}, 30);
  // The order is that of the garage's bumper templates (Bar, BullBar, Splitter), because the
  // button's index is what SelectFrontBumper receives. The object names count from 1, the index
  // from 0.
  const char* bumperNames[3] = {"Bar", "Bull bar", "Splitter"};
  std::vector<Button*> bumperButtons;
  for (int i = 0; i < 3; ++i)
    bumperButtons.push_back(MenuButton("Bumper " + std::to_string(i + 1), u, bumperNames[i], {300, 56}, {0, 70 - i * 66.0f},
                                       palette::kBlue, sprites::kGear, 24));
  Button* upgradeBack = MenuButton("Upgrade Back", u, "Back", {300, 56}, {0, -130}, palette::kPanelLight, sprites::kBack, 24);
  // Not enough money: the video offers.
  auto popup = [&](const char* name, const char* text, const char* icon, Button*& watch, Button*& close) {
    // Shared layout of the two video offers. The panel is returned, while its two buttons come
    // back through the reference parameters so that their handlers can be attached later.
    ui::Image* p = Panel(name, g, {560, 300}, {0, 20}, Color(0.07f, 0.08f, 0.12f, 0.97f));
    Icon(std::string(name) + " Icon", &p->transform(), icon, {70, 70}, {0, 90});
    Label(std::string(name) + " Text", &p->transform(), text, {520, 70}, {0, 20}, 28);
    watch = MenuButton(std::string(name) + " Watch", &p->transform(), "Watch video", {260, 70}, {-120, -90}, palette::kGreen,
                       sprites::kVideo, 24);
    close = MenuButton(std::string(name) + " Close", &p->transform(), "Close", {200, 70}, {150, -90}, palette::kPanelLight,
                       sprites::kQuit, 24);
    // Hidden once its children are in place; hiding the panel hides them too.
    p->gameObject().SetActive(false);
    return p;
  };
  // Not initialised here: the two popup calls below set all four before anything reads them.
  Button *cashWatch, *cashClose, *gemWatch, *gemClose;
  ui::Image* videoCash = popup("Watch Video Cash", "Not enough coins.\nWatch a video for 5000 coins?", sprites::kCoin, cashWatch, cashClose);
  ui::Image* videoGem = popup("Watch Video Gem", "Not enough gems.\nWatch a video for 1 gem?", sprites::kGem, gemWatch, gemClose);
  AddVideoAdsButton(*cashWatch);
  AddVideoAdsButton(*gemWatch);
  customize->gameObject().SetActive(false);
  upgradeMenu->gameObject().SetActive(false);

  // The customise screen's controller (one for the menu).
  GameObject* upgradeHolder = GameObject::Create("Upgrade Manager", g);
  auto* upgrades = upgradeHolder->AddComponent<UpgradeManager>();
  upgrades->colorPicker = picker;

  // ---- Mode selection.
  RectTransform* modes = Group("Mode Panel", menuRoot);
  Transform* m = &modes->transform();
  ui::Image* modeBack = Panel("Mode Backdrop", m, {1000, 470}, {0, -10}, palette::kPanel);
  // Catches presses that miss the buttons, so they do not go through to whatever lies behind the
  // panel.
  modeBack->raycastTarget = true;
  Label("Mode Caption", m, "Choose a mode", {700, 60}, {0, 180}, 44);
  struct Card {
    const char* name;
    const char* label;
    const char* icon;
    Color color;
    Vec2 at;
  };
  // The position in this table is the button's identity further down: 3 gets the lock and the
  // group, and the handlers are attached by index 0 to 4. Insert new modes at the end, or adjust
  // those uses.
  const Card cards[5] = {{"Career Button", "Career", sprites::kFlag, palette::kAccent, {-330, 70}},
                         {"Free Roam Button", "Free roam", sprites::kRoad, palette::kGreen, {0, 70}},
                         {"Stunt Button", "Stunt mode", sprites::kStar, palette::kBlue, {330, 70}},
                         {"Chase Button", "Police chase", sprites::kSiren, palette::kRed, {-165, -60}},
                         {"Test Track Button", "Test track", sprites::kRoad, palette::kPanelLight, {165, -60}}};
  Button* modeButtons[5] = {};
  for (int i = 0; i < 5; ++i) modeButtons[i] = MenuButton(cards[i].name, m, cards[i].label, {300, 100}, cards[i].at, cards[i].color, cards[i].icon, 30);
  // Two separate groups serve the chase mode: this one on its mode button, and unlockGroup on the
  // popup's confirm button. ModeSelection receives them as policeCarChase and
  // unlockPoliceCarChase.
  auto* chaseGroup = modeButtons[3]->gameObject().AddComponent<ui::CanvasGroup>();
  ui::Image* chaseLock = Icon("Chase Lock", &modeButtons[3]->transform(), sprites::kLock, {40, 40}, {125, 30});
  Button* unlockChase = MenuButton("Unlock Chase Button", m, "Unlock chase", {300, 60}, {-165, -140}, palette::kGold, sprites::kCoin, 24);
  Button* modeBackButton = MenuButton("Mode Back", m, "Back", {200, 60}, {330, -170}, palette::kPanelLight, sprites::kBack, 24);
  ui::Image* unlockPopup = Panel("Unlock Popup", m, {520, 280}, {0, 0}, Color(0.07f, 0.08f, 0.12f, 0.98f));
  Transform* up = &unlockPopup->transform();
  Label("Unlock Caption", up, "Unlock the police chase for", {480, 50}, {0, 80}, 28);
  Icon("Unlock Coin", up, sprites::kCoin, {50, 50}, {-70, 20});
  ui::Text* unlockAmount = Label("Unlock Amount", up, "0", {200, 56}, {40, 20}, 40, palette::kGold);
  Button* unlock = MenuButton("Unlock Button", up, "Unlock", {220, 70}, {-120, -80}, palette::kGreen, sprites::kTick, 26);
  auto* unlockGroup = unlock->gameObject().AddComponent<ui::CanvasGroup>();
  Button* unlockClose = MenuButton("Unlock Close", up, "Close", {200, 70}, {130, -80}, palette::kPanelLight, sprites::kQuit, 26);
  auto* modeSelection = modes->gameObject().AddComponent<ModeSelection>();
  modeSelection->coinsText = coins;
  modeSelection->gemText = gems;
  modeSelection->unlockAmountText = unlockAmount;
  modeSelection->lockIcon = chaseLock;
  modeSelection->unlockPopUp = &unlockPopup->gameObject();
  modeSelection->policeCarChase = chaseGroup;
  modeSelection->unlockPoliceCarChase = unlockGroup;
  modeSelection->unlockAmout = 10000;
  modeSelection->unlockButton = &unlockChase->gameObject();

  // ---- Settings, quit and rate.
  Transform* settings = BuildSettingPanel(menuRoot, true);
  ui::Image* quit = Panel("Quit Panel", menuRoot, {520, 260}, {0, 0}, Color(0.07f, 0.08f, 0.12f, 0.98f));
  Label("Quit Caption", &quit->transform(), "Leave the game?", {480, 60}, {0, 60}, 36);
  Button* quitYes = MenuButton("Quit Yes", &quit->transform(), "Quit", {200, 70}, {-120, -50}, palette::kRed, sprites::kQuit, 26);
  Button* quitNo = MenuButton("Quit No", &quit->transform(), "Stay", {200, 70}, {120, -50}, palette::kGreen, sprites::kPlay, 26);
  quit->gameObject().SetActive(false);
  ui::Image* ratePanel = Panel("Rate Panel", menuRoot, {600, 300}, {0, 0}, Color(0.07f, 0.08f, 0.12f, 0.98f));
  Transform* rp = &ratePanel->transform();
  for (int i = 0; i < 5; ++i) Icon("Rate Star", rp, sprites::kStar, {50, 50}, {-120 + i * 60.0f, 95}, palette::kGold);
  Label("Rate Caption", rp, "Enjoying Crash Course? Rate us!", {560, 50}, {0, 30}, 28);
  Button* rateYes = MenuButton("Rate Yes", rp, "Rate", {170, 64}, {-190, -80}, palette::kGreen, sprites::kStar, 24);
  Button* rateLater = MenuButton("Rate Later", rp, "Later", {170, 64}, {0, -80}, palette::kPanelLight, nullptr, 24);
  Button* rateNever = MenuButton("Rate Never", rp, "Never", {170, 64}, {190, -80}, palette::kPanelLight, nullptr, 24);
  auto* rateUs = ratePanel->gameObject().AddComponent<RateUsManager>();
  rateUs->btnYes = rateYes;
  rateUs->btnLater = rateLater;
  rateUs->btnNever = rateNever;

  // ---- Achievements (their own holder; its first child is the panel).
  RectTransform* achievementHolder = Group(flow::names::kAchievementPanel, &safe->transform());
  // Created before anything else in the holder, to keep it the first child. It is this inner panel
  // that is switched off below; the holder itself stays active.
  RectTransform* achievementPanel = Group("Achievements", &achievementHolder->transform());
  Transform* a = &achievementPanel->transform();
  Panel("Achievements Backdrop", a, {1040, 520}, {0, -20}, palette::kPanel)->raycastTarget = true;
  Label("Achievements Caption", a, "Achievements", {600, 60}, {0, 200}, 44);
  ui::Text* achievementCoins = Label("Achievement Coins", a, "0", {160, 40}, {-420, 200}, 26, palette::kGold);
  ui::Text* achievementGems = Label("Achievement Gems", a, "0", {160, 40}, {420, 200}, 26, Color(0.5f, 0.9f, 1, 1));
  Icon("Achievement Coin Icon", a, sprites::kCoin, {36, 36}, {-480, 200});
  Icon("Achievement Gem Icon", a, sprites::kGem, {36, 36}, {360, 200});
  RectTransform* managerRect = ui::CreateUiObject(flow::names::kAchievementManager, a, {980, 360}, {0, -10});
  auto* manager = managerRect->gameObject().AddComponent<AchievementManager>();
  manager->coinsText = achievementCoins;
  manager->gemText = achievementGems;
  std::vector<Ref<AchievementData>> rows;
  for (int row = 0; row < 3; ++row) {
    // Each line is named by its row number, 0 to 2, and the same number goes to SkipObject. The
    // lines sit at y = 115, 0 and -115, so at a height of 100 they leave gaps of 15 and fit the
    // manager's 360 units.
    ui::Image* line = Panel(std::to_string(row), &managerRect->transform(), {960, 100}, {0, 115 - row * 115.0f}, palette::kPanelLight);
    Transform* l = &line->transform();
    ui::Text* statement = Label("Title", l, "", {560, 60}, {-150, 12}, 26, palette::kText, ui::TextAnchor::MiddleLeft);
    ui::Text* reward = Label("Reward", l, "", {300, 36}, {-280, -28}, 22, palette::kGold, ui::TextAnchor::MiddleLeft);
    Button* skip = MenuButton("Skip", l, "Skip 3", {170, 64}, {250, 0}, palette::kBlue, sprites::kGem, 22);
    Button* collect = MenuButton("Collect", l, "Collect", {190, 64}, {370, 0}, palette::kGreen, sprites::kCoin, 22);
    ui::Image* tick = Icon("Done", l, sprites::kTick, {60, 60}, {400, 0}, palette::kGreen);
    auto* data = line->gameObject().AddComponent<AchievementData>();
    data->Title = statement;
    data->Reward = reward;
    data->skipBtn = skip;
    data->collectBtn = collect;
    data->completeImage = tick;
    rows.emplace_back(data);
    OnClickWithSound(collect, [ref = Ref<AchievementData>(data)] {
      if (ref) ref->collectbtn_();
    });
    // The row is reported before the popup opens, because the popup's confirm button calls
    // skipButton() without saying which row is meant.
    OnClick(skip, [row, mgr = Ref<AchievementManager>(manager)] {
      if (!mgr) return;
      mgr->SkipObject(row);
      mgr->SkipPopUP(true);
    });
  }
  Button* achievementsBack = MenuButton("Achievements Back", a, "Back", {200, 60}, {-400, -230}, palette::kPanelLight, sprites::kBack, 24);
  // The skip popup: its child 3 is the confirm button.
  ui::Image* skipPopup = Panel("Skip Popup", a, {520, 260}, {0, 0}, Color(0.07f, 0.08f, 0.12f, 0.98f));
  Transform* sp = &skipPopup->transform();
  Icon("Skip Icon", sp, sprites::kGem, {60, 60}, {0, 80});
  Label("Skip Caption", sp, "Skip this task for 3 gems?", {480, 50}, {0, 20}, 28);
  // Created before Confirm although it stands to its right: the icon is child 0, the caption 1,
  // this button 2, and so Confirm becomes 3.
  Button* skipCancel = MenuButton("Skip Cancel", sp, "Cancel", {200, 64}, {120, -70}, palette::kPanelLight, sprites::kQuit, 24);
  Button* skipConfirm = MenuButton("Skip Confirm", sp, "Skip", {200, 64}, {-120, -70}, palette::kBlue, sprites::kGem, 24);
  skipPopup->gameObject().SetActive(false);
  ui::Image* gemPopup = Panel("Gem Popup", a, {480, 240}, {0, 0}, Color(0.07f, 0.08f, 0.12f, 0.98f));
  Icon("Gem Popup Icon", &gemPopup->transform(), sprites::kGem, {70, 70}, {0, 60});
  Label("Gem Popup Text", &gemPopup->transform(), "Tier complete: +6 gems!", {440, 50}, {0, -5}, 28, palette::kGold);
  Button* gemOk = MenuButton("Gem Popup OK", &gemPopup->transform(), "Great", {200, 60}, {0, -75}, palette::kGreen, sprites::kTick, 24);
  gemPopup->gameObject().SetActive(false);
  manager->skipPopUP = &skipPopup->gameObject();
  manager->gemPopUP = &gemPopup->gameObject();
  manager->achievementStatus = achievementsButton;
  // A wide captioned button in a column: it stands out a little larger without covering
  // its neighbours (twice the size would hide Settings and Quit and leave the screen).
  manager->statusGrowth = 1.12f;
  achievementPanel->gameObject().SetActive(false);

  // ---- The components on "Main Menu".
  auto* selection = menuObject->AddComponent<CarSelection>();
  selection->vehicleModel = cars;
  selection->lockScreen = lock;
  selection->speedBar = specBars[0];
  selection->weightBar = specBars[1];
  selection->gripBar = specBars[2];
  selection->turboBar = specBars[3];
  selection->cash = cashIcon;
  selection->pricetext = price;
  selection->carName = carName;
  selection->Leftbtn = left;
  selection->Rightbtn = right;
  selection->selectbutton = select;
  selection->buy_Btn = buy;
  selection->upgradeButton = upgrade;
  selection->paintButton = paint;
  selection->coinImage = sprites::kCoin;
  selection->gemImage = sprites::kGem;
  selection->gameMode = &modes->gameObject();
  selection->mouseOrbit_ = orbit;
  selection->upgradeMenu = &upgradeMenu->gameObject();
  selection->mainmenu = menuObject;
  selection->carselectm = &garage->gameObject();
  selection->priceBG = &priceBG->gameObject();
  selection->cam_ = cameraObject;
  selection->watchVideoCash = &videoCash->gameObject();
  selection->watchVideoGem = &videoGem->gameObject();
  selection->unLockedBG = &ownedBG->gameObject();
  selection->bottemBar = &bottom->gameObject();
  selection->CustomizeBar = &customize->gameObject();
  // The two poses for the menu camera. The garage's is also the orbit camera's resting pose, so
  // MouseOrbit can take over where the camera arrives.
  selection->carSelectionTransform = garageView;
  selection->mainMenuTransform = menuView;
  orbit->panel = &garage->gameObject();

  auto* mainMenu = menuObject->AddComponent<MainMenu>();
  mainMenu->modePanel = &modes->gameObject();
  mainMenu->quitPanel = &quit->gameObject();
  mainMenu->carSelectionMenu = &garage->gameObject();
  mainMenu->tiltCtrl = tilt;
  mainMenu->buttonCtrl = buttons;
  mainMenu->achievementStatus = achievementsButton;
  mainMenu->SettingPanel = &settings->gameObject();
  mainMenu->ratePlanel = &ratePanel->gameObject();
  mainMenu->achiementManager_ = manager;
  mainMenu->coinsText = coins;
  mainMenu->gemText = gems;
  mainMenu->rateGroup = rateGroup;
  // ModeSelection sits on this very object, so it is switched off with the panel and runs only
  // while the panel is open.
  modes->gameObject().SetActive(false);

  // On an object of its own, outside the canvas, so it keeps running whichever panels are hidden.
  // It is given each panel that the back key may have to close.
  GameObject* backObject = GameObject::Create("Back Button Input");
  auto* back = backObject->AddComponent<BackButtonInput>();
  back->achievementPanel = &achievementHolder->gameObject();
  back->carSelection = &garage->gameObject();
  back->modeSelection = &modes->gameObject();
  back->settingPanel = &settings->gameObject();
  back->quitPanel = &quit->gameObject();
  // Mind the names: CustomizePanel is the bumper menu and CustomizationBar on the next line is the
  // paint panel.
  back->CustomizePanel = &upgradeMenu->gameObject();
  back->CustomizationBar = &customize->gameObject();
  back->ratePopUp = &ratePanel->gameObject();
  back->adPopUpGem = &videoGem->gameObject();
  back->adPopUpCash = &videoCash->gameObject();
  back->mainMenu = menuObject;

  GameObject* focus = GameObject::Create("Focus Navigator");
  FocusRing(*focus->AddComponent<ui::FocusNavigator>());

  // ---- Buttons.
  Ref<MainMenu> menuRef(mainMenu);
  // The handlers capture these Refs and not raw pointers, and each tests its Ref before the call.
  // A click that arrives after the target is destroyed then does nothing.
  Ref<CarSelection> garageRef(selection);
  Ref<UpgradeManager> upgradeRef(upgrades);
  Ref<ModeSelection> modeRef(modeSelection);
  Ref<AchievementManager> managerRef(manager);
  Ref<GameObject> customizeRef(&customize->gameObject()), bottomRef(&bottom->gameObject());
  // Play needs both halves: MainMenu changes the panels and CarSelection is told to take the
  // camera to the garage. If either is gone nothing happens, so the panel and the view cannot get
  // out of step.
  OnClick(play, [menuRef, garageRef] {
    if (!menuRef || !garageRef) return;
    menuRef->Play();
    garageRef->CamPosition("CarSelection");
  });
  OnClick(settingsButton, [menuRef] { if (menuRef) menuRef->Setting(); });
  OnClick(achievementsButton, [menuRef] { if (menuRef) menuRef->achievementbtn_(); });
  OnClick(quitButton, [menuRef] { if (menuRef) menuRef->QuitPanel(); });
  OnClick(quitYes, [menuRef] { if (menuRef) menuRef->Applicationquit_(); });
  OnClick(quitNo, [menuRef] { if (menuRef) menuRef->QuitpanelOFF(); });
  OnClick(share, [menuRef] { if (menuRef) menuRef->FaceBookShare(); });
  OnClick(like, [menuRef] { if (menuRef) menuRef->Like(); });
  OnClick(more, [menuRef] { if (menuRef) menuRef->MoreGames(); });
  OnClick(privacy, [menuRef] { if (menuRef) menuRef->PrivacyPolicy(); });
  // Opens the prompt directly, without going through MainMenu, which is why the click sound is
  // added here.
  OnClickWithSound(rate, [rateRef = Ref<GameObject>(&ratePanel->gameObject())] { if (rateRef) rateRef->SetActive(true); });
  OnClick(tilt, [menuRef] { if (menuRef) menuRef->SetControlsMode(flow::controlSchemes::kTilt); });
  OnClick(buttons, [menuRef] { if (menuRef) menuRef->SetControlsMode(flow::controlSchemes::kButton); });
  OnClickWithSound(rateYes, [ref = Ref<RateUsManager>(rateUs)] { if (ref) ref->OnClickedYes(); });
  OnClickWithSound(rateLater, [ref = Ref<RateUsManager>(rateUs)] { if (ref) ref->OnClickedLater(); });
  OnClickWithSound(rateNever, [ref = Ref<RateUsManager>(rateUs)] {
    if (!ref) return;
    ref->OnClickedNever();
    ref->OnClickedLater();  // the answer closes the prompt too
  });

  // The argument is the step through the car list: -1 for the left arrow, 1 for the right.
  OnClick(left, [garageRef] { if (garageRef) garageRef->SelectCarButton(-1); });
  OnClick(right, [garageRef] { if (garageRef) garageRef->SelectCarButton(1); });
  OnClick(buy, [garageRef] { if (garageRef) garageRef->BuyButtonPressed(); });
  OnClick(select, [garageRef] { if (garageRef) garageRef->selectbtn(); });
  OnClick(garageBack, [garageRef] { if (garageRef) garageRef->backbtn(); });
  OnClickWithSound(upgrade, [garageRef] { if (garageRef) garageRef->ToggleUpgradeMenu(true); });
  OnClickWithSound(upgradeBack, [garageRef] { if (garageRef) garageRef->ToggleUpgradeMenu(false); });
  for (int i = 0; i < 3; ++i)
    OnClickWithSound(bumperButtons[static_cast<size_t>(i)], [upgradeRef, i] { if (upgradeRef) upgradeRef->SelectFrontBumper(i); });
  // The bottom bar goes away while painting, so Buy, Select, Bumpers and the garage's Back are out
  // of reach until Done brings it back.
  OnClickWithSound(paint, [customizeRef, bottomRef] {
    if (customizeRef) customizeRef->SetActive(true);
    if (bottomRef) bottomRef->SetActive(false);
  });
  // The reverse of the Paint button. The manager's BackButton runs first, while the picker is
  // still active, and only then is the paint panel hidden.
  auto closePaint = [customizeRef, bottomRef, upgradeRef] {
    if (upgradeRef) upgradeRef->BackButton();
    if (customizeRef) customizeRef->SetActive(false);
    if (bottomRef) bottomRef->SetActive(true);
  };
  OnClickWithSound(done, closePaint);
  OnClickWithSound(reset, [upgradeRef] { if (upgradeRef) upgradeRef->ResetColor(); });
  // The colour in the event is ignored: SetColor takes no argument, and the manager has the picker
  // through its colorPicker field.
  picker->onValueChanged.AddListener([upgradeRef](Color) { if (upgradeRef) upgradeRef->SetColor(); });
  for (int i = 0; i < 6; ++i)
    OnClickWithSound(swatchButtons[static_cast<size_t>(i)], [upgradeRef, color = swatches[i]] {
      // The manager and its picker are separate links, so both are tested before use.
      if (!upgradeRef || !upgradeRef->colorPicker) return;
      // The picker is moved to the swatch first and the colour applied second, because SetColor is
      // not told the colour. The swatch colour is captured by value, since the local array is gone
      // when the button is pressed.
      upgradeRef->colorPicker->SetCurrentColor(color);
      upgradeRef->SetColor();
    });
  OnClickWithSound(cashWatch, [garageRef] { if (garageRef) garageRef->VideoAds_OnClick_Cash(); });
  OnClickWithSound(gemWatch, [garageRef] { if (garageRef) garageRef->VideoAds_OnClick(); });
  OnClickWithSound(cashClose, [ref = Ref<GameObject>(&videoCash->gameObject())] { if (ref) ref->SetActive(false); });
  OnClickWithSound(gemClose, [ref = Ref<GameObject>(&videoGem->gameObject())] { if (ref) ref->SetActive(false); });

  OnClick(modeButtons[0], [menuRef] { if (menuRef) menuRef->CareerMode(); });
  OnClick(modeButtons[1], [menuRef] { if (menuRef) menuRef->FreeMode(true); });
  // Free roam and stunt share one method; true means free roam and false means stunt mode.
  OnClick(modeButtons[2], [menuRef] { if (menuRef) menuRef->FreeMode(false); });
  OnClick(modeButtons[3], [menuRef] { if (menuRef) menuRef->PoliceCarChase(); });
  // The one mode that does not go through MainMenu: it creates the loading screen and sends it the
  // scene to load. If the prefab cannot be created the click is heard and the menu stays as it is.
  OnClickWithSound(modeButtons[4], [] {
    if (GameObject* screen = Resources::Instantiate(flow::names::kLoadingScreenPrefab))
      screen->SendMessage(flow::messages::kLoadLevel, flow::kTestTrackScene);
  });
  OnClickWithSound(unlockChase, [modeRef] {
    if (!modeRef || !modeRef->unlockPopUp) return;
    // The popup is made active before it is initialised, so InitModeUnlockPopUp works on visible
    // widgets. Its amount text is built as a plain "0" and needs that call.
    modeRef->unlockPopUp->SetActive(true);
    modeRef->InitModeUnlockPopUp();
  });
  OnClickWithSound(unlock, [modeRef] { if (modeRef) modeRef->UnlockMode(); });
  OnClickWithSound(unlockClose, [modeRef] { if (modeRef && modeRef->unlockPopUp) modeRef->unlockPopUp->SetActive(false); });
  OnClick(modeBackButton, [menuRef] { if (menuRef) menuRef->Back(); });

  OnClick(achievementsBack, [menuRef] { if (menuRef) menuRef->achieveBackbtn_(); });
  OnClick(skipCancel, [managerRef] { if (managerRef) managerRef->SkipPopUP(false); });
  OnClick(skipConfirm, [managerRef] { if (managerRef) managerRef->skipButton(); });
  OnClick(gemOk, [managerRef] { if (managerRef) managerRef->GempPopUPBtn_(); });

  // The element type is spelled out because the list mixes RectTransform and Image pointers, from
  // which the compiler could not deduce a common type. For the achievements it is the inner panel
  // that gets the ease, since that is the one switched on and off.
  for (Component* panel : std::initializer_list<Component*>{root, garage, modes, quit, ratePanel, achievementPanel,
                                                           videoCash, videoGem, customize, upgradeMenu, unlockPopup,
                                                           skipPopup, gemPopup})
    Ease(*panel);
  Ease(settings->gameObject());

  // Hidden until opened.
  garage->gameObject().SetActive(true);  // CarSelection hides it when it starts
  // Comes after its Ease call, so the component is already in place when the panel is first
  // opened.
  settings->gameObject().SetActive(false);

  // In autoplay runs only, and last, when the menu the tour goes through is complete.
  if (AutoplayEnabled()) {
    GameObject* tour = GameObject::Create("Menu Tour");
    tour->AddComponent<MenuTour>();
  }
}

}  // namespace content::menu

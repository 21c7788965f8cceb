#include "content/freemode/ParkHud.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "content/freemode/ParkScene.h"
#include "content/hud/HudArt.h"
#include "flow/CanvasManager_.h"
#include "flow/Keys.h"
#include "flow/Tags.h"
#include "platform/core/Image.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RadialBlur.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "world/Minimap.h"
#include "world/MotionBlur_Effect.h"
#include "world/RandomboxCollect.h"
#include "world/WorldToScreenPoint.h"

namespace content::freemode {

using namespace cc;

namespace {

// Minimap picture size, pixels, and the ground it shows across, metres.
constexpr int kMinimapPixels = 256;
constexpr float kMinimapSpan = 180;
// The map looks down from just above the tallest building (34 m), with its far plane well
// below the ground; its camera draws without fog, so the ground is clear to the map's corners.
constexpr float kMinimapHeight = 40;

ui::Image* Overlay(const char* name, Transform* parent, std::shared_ptr<const Image> picture, Color color) {
  ui::Sprite sprite;
  sprite.picture = std::move(picture);
  ui::Image* image = ui::CreateImage(name, parent, {1280, 720}, {0, 0}, sprite, color);
  image->rectTransform().Stretch();
  image->raycastTarget = false;
  image->transform().SetAsFirstSibling();  // under every HUD control
  return image;
}

// Lays the HUD out for free mode once the HUD has chosen its layout (a run started straight
// in the park would otherwise get the first-run one), and shows the egg counter.
class FreeHudLayout : public Component {
 public:
  void Update() override {
    CanvasManager_* hud = CanvasManager_::instance.Get();
    if (!hud || hud->hudMode().empty()) return;
    if (hud->hudMode() != flow::modes::kFree) hud->HudInit(flow::modes::kFree);
    if (GameObject* eggs = hud->easterEggStatus.Get()) eggs->SetActive(true);
    hud->CashUpdate();
    SetEnabled(false);
  }
};

// Hands the player's car to the minimap once the spawner has made it, and has the map
// camera draw every other frame: at the map's scale the car moves about a pixel between two
// frames, and its picture keeps the last one drawn, so the park saves a whole view of its
// scenery on every second frame.
class MinimapFollow : public Component {
 public:
  Ref<Minimap> minimap;
  void Update() override {
    Minimap* map = minimap.Get();
    if (!map) return;
    if (!map->player)
      if (GameObject* car = GameObject::FindWithTag(flow::tags::kCar)) map->player = &car->transform();
    if (auto* camera = map->gameObject().GetComponent<Camera>()) camera->SetEnabled(Time::frameCount() % 2 == 0);
  }
};

// Keeps the gift pin on the nearest gift still to collect; hides it when none is left.
class NearestGiftPin : public Component {
 public:
  Ref<ui::Image> image;
  void Update() override {
    GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
    ui::Image* pin = image.Get();
    if (!pin) return;
    RandomboxCollect* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    if (car)
      for (RandomboxCollect* gift : RandomboxCollect::Enabled()) {
        if (gift->IsTriggered()) continue;
        const float d = SqrMagnitude(gift->transform().position() - car->transform().position());
        if (d < best) best = d, nearest = gift;
      }
    auto* follow = gameObject().GetComponent<WorldToScreenPoint>();
    if (!nearest) {
      pin->gameObject().SetActive(false);
      if (follow) follow->SetEnabled(false);
      return;
    }
    transform().SetPosition(nearest->transform().position() + Vec3(0, 2.6f, 0));
    if (follow) follow->SetEnabled(true);
  }
};

void BuildMinimap(Transform& hud) {
  auto target = std::make_shared<RenderTexture>(kMinimapPixels, kMinimapPixels);
  Resources::RegisterAsset(kMinimapTexture, target);
  GameObject* holder = GameObject::Create(kMinimapCamera);
  holder->transform().SetPositionAndRotation({0, kMinimapHeight, 0}, Euler(90, 0, 0));
  auto* camera = holder->AddComponent<Camera>();
  camera->orthographic = true;
  camera->orthographicSize = kMinimapSpan * 0.5f;
  camera->targetTexture = target;
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = Color(0.1f, 0.12f, 0.1f, 1);
  camera->depth = -10;  // drawn before the main view
  camera->farClipPlane = kMinimapHeight + 80;
  camera->renderShadows = false;  // a map from straight above reads better flat, and costs no shadow pass
  camera->renderFog = false;  // the map's corners are no farther than its middle
  auto* minimap = holder->AddComponent<Minimap>();
  GameObject::Create("MinimapFollow")->AddComponent<MinimapFollow>()->minimap = minimap;

  // On the right edge between the camera button and the boost button: the map, a frame and
  // the car's arrow.
  const Vec2 corner{1, 0.5f};
  ui::Image* frame = ui::CreateImage("MinimapFrame", &hud, {160, 160}, {-92, 76}, {}, Color(0.05f, 0.06f, 0.08f, 0.85f));
  frame->rectTransform().SetAnchors(corner, corner);
  frame->raycastTarget = false;
  ui::Image* map = ui::CreateImage(kMinimapImage, &frame->transform(), {150, 150}, {0, 0}, ui::Sprite(kMinimapTexture));
  map->raycastTarget = false;
  ui::Image* arrow = ui::CreateImage("MinimapCar", &frame->transform(), {20, 20}, {0, 0},
                                     hud::Glyph(hud::Icon::Up, Color(1, 0.35f, 0.2f, 1)));
  arrow->raycastTarget = false;
}

void BuildGiftPin(Transform& hud) {
  ui::Image* pin = ui::CreateImage(kGiftPinImage, &hud, {54, 54}, {0, 0}, hud::Glyph(hud::Icon::Gem, Color(0.4f, 0.95f, 1, 1)));
  pin->raycastTarget = false;
  pin->gameObject().SetActive(false);
  GameObject* marker = GameObject::Create("GiftPinTarget");
  auto* follow = marker->AddComponent<WorldToScreenPoint>();
  follow->image = pin;
  follow->SetEnabled(false);
  marker->AddComponent<NearestGiftPin>()->image = pin;
}

}  // namespace

std::shared_ptr<const Image> StreakPicture(Color tint, int streaks, float clearRadius) {
  auto picture = std::make_shared<Image>();
  picture->width = 320;
  picture->height = 180;
  picture->rgba.resize(static_cast<size_t>(picture->width * picture->height * 4));
  for (int y = 0; y < picture->height; ++y)
    for (int x = 0; x < picture->width; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(picture->width) * 2 - 1;
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(picture->height) * 2 - 1;
      const float r = std::sqrt(u * u + v * v) / std::sqrt(2.0f);
      const float angle = std::atan2(v, u);
      // Thin lines at a few irregular angles: the sum of two waves keeps them uneven.
      const float lines = std::pow(std::fabs(std::sin(angle * static_cast<float>(streaks)) *
                                             std::cos(angle * static_cast<float>(streaks) * 0.37f)), 6.0f);
      const float edge = Clamp((r - clearRadius) / (1 - clearRadius), 0.0f, 1.0f);
      const float alpha = Clamp(std::pow(edge, 0.8f) * (0.2f + 0.8f * lines), 0.0f, 1.0f) * tint.a;
      uint8_t* px = &picture->rgba[static_cast<size_t>((y * picture->width + x) * 4)];
      px[0] = static_cast<uint8_t>(tint.r * 255);
      px[1] = static_cast<uint8_t>(tint.g * 255);
      px[2] = static_cast<uint8_t>(tint.b * 255);
      px[3] = static_cast<uint8_t>(alpha * 255);
    }
  return picture;
}


void BuildParkHud(GameObject& canvas) {
  Transform& hud = canvas.transform();
  GameObject::Create("FreeHudLayout")->AddComponent<FreeHudLayout>();

  ui::Image* boost = Overlay(kBoostOverlay, &hud, StreakPicture(Color(1, 0.8f, 0.45f, 1), 23, 0.3f), Color::White());
  ui::Image* speed = Overlay(kSpeedOverlay, &hud, StreakPicture(Color(1, 1, 1, 0.7f), 31, 0.55f), Color(1, 1, 1, 0));
  boost->transform().SetLocalScale(Vec3(2.5f));  // zoomed out of view until the player boosts
  if (GameObject* camera = GameObject::Find(flow::names::kMainCameraObject)) camera->AddComponent<RadialBlur>();
  auto* effect = canvas.AddComponent<MotionBlur_Effect>();
  effect->images_MBlur = {speed, boost};

  BuildMinimap(hud);
  BuildGiftPin(hud);
}

}  // namespace content::freemode

// Screen effects and markers: the speed overlay and the boost blur on the park's HUD with
// the real car, the marker flare, the minimap camera and the gift pin.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/freemode/ParkHud.h"
#include "flow/Tags.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RadialBlur.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/vehicle/Motor.h"
#include "platform/vehicle/VehicleController.h"
#include "vehicle/VehicleMenu.h"
#include "world/Minimap.h"
#include "world/MotionBlur_Effect.h"
#include "world/NavigationFlare.h"
#include "world/WorldToScreenPoint.h"
#include "world/WorldTestSupport.h"

namespace cc {
namespace {

using test::GameHarness;
using test::HarnessOptions;

constexpr float kMph = 2.23694f;

HarnessOptions Park() {
  HarnessOptions o;
  o.startScene = 4;
  return o;
}

// Holds the car at `mph` (backwards, across the open plaza) for `seconds`, pressing boost or not.
void Drive(GameHarness& h, VehicleController& car, float mph, bool boost, double seconds) {
  const int frames = static_cast<int>(seconds * 60);
  for (int i = 0; i < frames; ++i) {
    car.boostButton = boost;
    if (Rigidbody* body = car.rb()) body->SetVelocity({0, 0, -mph / kMph});
    h.Frame();
  }
}

TEST(MotionBlurEffect, TheOverlayFollowsSpeedAndTheBlurOnlyBoost) {
  GameHarness h(Park());
  ASSERT_TRUE(h.RunUntil([] { return GameObject::FindWithTag(flow::tags::kCar) != nullptr; }, 5));
  h.Seconds(0.5);
  auto* car = GameObject::FindWithTag(flow::tags::kCar)->GetComponent<VehicleController>();
  auto* effect = FindObjectOfType<MotionBlur_Effect>();
  auto* blur = FindObjectOfType<RadialBlur>();
  ASSERT_TRUE(car && effect && blur);
  ui::Image* speed = effect->images_MBlur[0].Get();
  ui::Image* zoom = effect->images_MBlur[1].Get();

  const struct {
    float mph, alpha;
  } speeds[] = {{0, 0}, {100, 0.5f}, {200, 1}};
  for (const auto& s : speeds) {
    Drive(h, *car, s.mph, false, 0.2);
    EXPECT_NEAR(speed->color.a, s.alpha, 0.03f) << s.mph << " mph";
    EXPECT_EQ(blur->intensity, 0) << s.mph << " mph";
    EXPECT_FALSE(zoom->Enabled()) << "the boost overlay is not drawn before the first boost";
  }

  // Boost at 300 mph: 300 / 2000 = 0.15, held at the blur's 0.12; the zoom overlay closes in.
  Drive(h, *car, 300, true, 1.2);
  ASSERT_TRUE(car->gameObject().GetComponentInChildren<Motor>()->boosting);
  EXPECT_NEAR(effect->blurIntensity(), 0.15f, 0.01f);
  EXPECT_FLOAT_EQ(blur->intensity, MotionBlur_Effect::kMaxBlur);
  EXPECT_NEAR(zoom->transform().localScale().x, 1.5f, 0.05f);
  EXPECT_TRUE(zoom->Enabled());

  // Released: the blur is off at once and the overlay zooms back out over about a second.
  Drive(h, *car, 300, false, 1.0 / 60);
  EXPECT_EQ(blur->intensity, 0);
  EXPECT_LT(zoom->transform().localScale().x, 1.6f);
  Drive(h, *car, 300, false, 0.5);
  EXPECT_NEAR(zoom->transform().localScale().x, 2.0f, 0.1f);
  Drive(h, *car, 300, false, 0.7);
  EXPECT_GT(zoom->transform().localScale().x, 2.45f);
  EXPECT_FALSE(zoom->Enabled()) << "bled off, out of view and not drawn";
}

TEST(Markers, TheFlareLightsOnePairAtATimeAndNeverStartsWhenOff) {
  HarnessOptions o;
  o.startScene = -1;
  GameHarness h(o);
  auto plain = std::make_shared<Material>();
  auto lit = std::make_shared<Material>();
  auto rows = [&](NavigationFlare& flare) {
    for (int i = 0; i < 3; ++i)
      for (int row = 0; row < 2; ++row) {
        GameObject* marker = GameObject::Create("Marker");
        marker->AddComponent<MeshFilter>(MeshBuilders::Box({1, 1, 1}));
        (row ? flare.navRow2 : flare.navRow).emplace_back(marker->AddComponent<MeshRenderer>(plain));
      }
    flare.transitionMat = lit;
    flare.transitionDelay = 0.5f;
  };
  auto litPairs = [&](NavigationFlare& flare) {
    int pairs = 0;
    for (size_t i = 0; i < flare.navRow.size(); ++i) {
      const bool a = flare.navRow[i].Get()->sharedMaterial() == lit, b = flare.navRow2[i].Get()->sharedMaterial() == lit;
      EXPECT_EQ(a, b) << "pair " << i;
      pairs += a;
    }
    return pairs;
  };

  auto* off = GameObject::Create("Off")->AddComponent<NavigationFlare>();
  rows(*off);
  off->flareActive = false;
  auto* on = GameObject::Create("On")->AddComponent<NavigationFlare>();
  rows(*on);
  h.Frame();
  off->flareActive = true;  // too late: its light never starts
  std::vector<int> order;
  for (int step = 0; step < 8; ++step) {
    EXPECT_EQ(litPairs(*off), 0);
    EXPECT_EQ(litPairs(*on), 1);
    order.push_back(on->LitPair());
    h.Seconds(0.5);
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1}));
  on->flareActive = false;
  h.Seconds(1);
  EXPECT_EQ(litPairs(*on), 0);  // the last pair got its own material back
  EXPECT_EQ(on->navRow[0].Get()->sharedMaterial(), plain);
}

TEST(Markers, TheMinimapTurnsWithTheCarAndThePinSitsOnTheNearestGift) {
  GameHarness h(Park());
  ASSERT_TRUE(h.RunUntil([] { return GameObject::FindWithTag(flow::tags::kCar) != nullptr; }, 5));
  h.Seconds(1);
  GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
  GameObject* mapCamera = h.Find(content::freemode::kMinimapCamera);
  ASSERT_NE(mapCamera, nullptr);
  const float height = mapCamera->transform().position().y;
  const struct {
    Vec3 at;
    float yaw;
  } poses[] = {{{20, 0.6f, -80}, 0}, {{-30, 0.6f, -70}, 90}, {{10, 0.6f, -90}, 225}};
  for (const auto& p : poses) {
    car->GetComponent<Rigidbody>()->SetPosition(p.at);
    car->GetComponent<Rigidbody>()->SetRotation(Euler(0, p.yaw, 0));
    car->transform().SetPositionAndRotation(p.at, Euler(0, p.yaw, 0));
    h.Frames(2);
    const Vec3 car_at = car->transform().position();
    const Vec3 cam = mapCamera->transform().position();
    EXPECT_NEAR(cam.x, car_at.x, 1e-3f);
    EXPECT_NEAR(cam.z, car_at.z, 1e-3f);
    EXPECT_NEAR(cam.y, height, 1e-3f);
    // Looking straight down, the top of the map along the car's heading.
    EXPECT_GT(Dot(mapCamera->transform().forward(), kVecDown), 0.999f);
    EXPECT_GT(Dot(mapCamera->transform().up(), car->transform().forward()), 0.99f) << "yaw " << p.yaw;
  }
  // The map is drawn every other frame; its picture holds in between.
  std::string drawn;
  for (int i = 0; i < 6; ++i) {
    h.Frame();
    drawn += mapCamera->GetComponent<Camera>()->Enabled() ? 'x' : '.';
  }
  EXPECT_TRUE(drawn == "x.x.x." || drawn == ".x.x.x") << drawn;

  // The pin: facing the gift at (60, -95) from 40 m off, the pin sits where the main camera
  // shows that gift.
  const Vec3 at{20, 0.6f, -95};
  car->GetComponent<Rigidbody>()->SetPosition(at);
  car->GetComponent<Rigidbody>()->SetRotation(Euler(0, 90, 0));
  car->transform().SetPositionAndRotation(at, Euler(0, 90, 0));
  h.Seconds(3);  // the follow camera swings round behind the car and settles
  GameObject* pin = h.Find(content::freemode::kGiftPinImage);
  auto* follow = FindObjectOfType<WorldToScreenPoint>();
  ASSERT_TRUE(pin && follow);
  const Vec3 target = follow->transform().position();
  EXPECT_NEAR(target.x, 60, 0.5f);
  EXPECT_NEAR(target.z, -95, 0.5f);
  const Vec3 screen = Camera::main()->WorldToScreenPoint(target);
  ASSERT_GT(screen.z, 0);
  EXPECT_TRUE(pin->activeSelf());
  const ui::UiRect r = pin->GetComponent<ui::Image>()->rectTransform().ScreenRect();
  EXPECT_NEAR(r.center().x, screen.x, 1.0f);
  EXPECT_NEAR(r.center().y, screen.y, 1.0f);

  // Turned away, the gift is behind the camera and the pin hides.
  car->GetComponent<Rigidbody>()->SetRotation(Euler(0, 270, 0));
  car->transform().SetRotation(Euler(0, 270, 0));
  h.Frames(90);
  EXPECT_FALSE(pin->activeSelf());
}

}  // namespace
}  // namespace cc

// A career car rolled onto its roof mid-level: the autopilot presses the HUD's flip tool,
// drives on and completes the level.
#include <gtest/gtest.h>

#include "content/career/CareerAutopilot.h"
#include "content/career/CareerContent.h"
#include "content/cars/VehicleContent.h"
#include "flow/Keys.h"
#include "flow/LevelManager.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

TEST(CareerRollover, AutopilotFlipsTheCarBackAndCompletesTheLevel) {
  const int index = flow::CareerLevelScene(1);
  test::HarnessOptions o;
  o.startScene = -1;
  o.autoplay = true;
  test::GameHarness h(o);
  content::RegisterVehicleContent();
  content::RegisterCareerContent();
  SceneManager::Register(index, "", [index](Scene&) { content::BuildCareerLevelScene(index); });
  SceneManager::LoadScene(index);
  h.Seconds(6);
  GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
  ASSERT_NE(car, nullptr);
  // Roll it over where it is, at rest.
  Transform& t = car->transform();
  t.SetPositionAndRotation(t.position() + Vec3(0, 1.5f, 0), t.rotation() * AngleAxis(180, kVecForward));
  car->GetComponent<Rigidbody>()->SetVelocity(Vec3(0));
  ASSERT_TRUE(h.RunUntil([&] { return Dot(car->transform().up(), kVecUp) < -0.5f; }, 3)) << "lies on its roof";
  ASSERT_TRUE(h.RunUntil([&] { return h.log().Contains("result: "); }, 60));
  EXPECT_TRUE(h.log().Contains("autoplay: the car lies on its roof, flipping it back onto its wheels"));
  EXPECT_TRUE(h.log().Contains("result: level 1 complete"));
  EXPECT_EQ(flow::keys::LevelComplete.Get(), 2);
}

}  // namespace
}  // namespace cc

#pragma once
// A small career level for tests: a course of rings on flat ground, the level HUD, the level
// controller, and a stand-in car (a box that floats without gravity, tagged "Car", with a
// vehicle controller whose motion the test sets) that the test moves through the rings.
#include <functional>
#include <string>
#include <vector>

#include "content/SceneList.h"
#include "content/career/CareerContent.h"
#include "content/career/TrackPieces.h"
#include "flow/LevelManager.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleController.h"
#include "support/GameHarness.h"
#include "vehicle/VehicleMenu.h"

namespace cc::test {

inline constexpr const char* kStandInCar = "StandIn";

/// "PlayerCars/StandIn": a 1.8 × 1.2 × 4 m box on a body without gravity. Its controller
/// is switched off so the speed a test writes into it stays.
inline void RegisterStandInCar() {
  Resources::RegisterPrefab(std::string("PlayerCars/") + kStandInCar, [] {
    GameObject* car = GameObject::Create("StandInCar");
    car->tag = flow::tags::kCar;
    auto* body = car->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(1200);
    car->AddComponent<BoxCollider>()->SetSize({1.8f, 1.2f, 4.0f});
    car->AddComponent<VehicleController>()->SetEnabled(false);
    return car;
  });
}

struct CourseSetup {
  std::vector<Vec3> rings;
  bool timed = false;
  float time = 60;
  bool mirror = false;
  bool destruction = false;
  int destructionAmount = 0;
  bool speedTrap = false;
  float speedTarget = 0;
  /// The "PlayerCars/" template the spawner lists as car 0.
  std::string car = kStandInCar;
  /// Runs before the scene loads (settings the scene reads when it starts).
  std::function<void()> beforeLoad;
};

/// Rings every 30 m along +z at the car's height.
inline std::vector<Vec3> StraightCourse(int count) {
  std::vector<Vec3> out;
  for (int i = 0; i < count; ++i) out.push_back({0, 1, 30.0f * i});
  return out;
}

/// The course as the scene builder sets it up, at build index `buildIndex`.
inline void BuildTestLevel(const CourseSetup& setup) {
  auto* camera = GameObject::Create("Main Camera");
  camera->tag = flow::tags::kMainCamera;
  camera->AddComponent<Camera>();
  content::career::BuildGround(0);
  GameObject* hud = Resources::Instantiate(content::career::kLevelHudPrefab);
  hud->GetComponent<VehicleMenu>()->vehicles = {setup.car};
  GameObject* holder = GameObject::Create("LevelManager");
  holder->tag = flow::tags::kLevelManager;
  auto* level = holder->AddComponent<LevelManager>();
  level->ring = flow::names::kRingPrefab;
  level->ringPosition = setup.rings;
  level->timeMode = setup.timed;
  level->leveltime = setup.time;
  level->mirrorpoints = setup.mirror;
  level->destructionMode_ = setup.destruction;
  level->destructionAmout = setup.destructionAmount;
  level->speedTrapMode_ = setup.speedTrap;
  level->speedtrap_Target = setup.speedTarget;
}

/// A harness whose scene `buildIndex` (a career index by default) is the test course.
class CareerFixture {
 public:
  explicit CareerFixture(const CourseSetup& setup, int buildIndex = flow::kFirstCareerLevel)
      : harness(BareEngine()) {
    content::RegisterCareerContent();
    RegisterStandInCar();
    SceneManager::Register(buildIndex, "", [setup](Scene&) { BuildTestLevel(setup); });
    if (setup.beforeLoad) setup.beforeLoad();
    SceneManager::LoadScene(buildIndex);
    harness.Frame();     // activates the scene
    harness.Frames(3);   // spawns the car, which takes ring 0 at the first physics step
  }

  GameHarness& h() { return harness; }
  LevelManager& level() {
    return *GameObject::FindWithTag(flow::tags::kLevelManager)->GetComponent<LevelManager>();
  }
  GameObject* car() { return GameObject::FindWithTag(flow::tags::kCar); }
  VehicleController* controller() { return car() ? car()->GetComponent<VehicleController>() : nullptr; }
  GameObject* ring(int index) { return level().ringsobject.at(static_cast<size_t>(index)).Get(); }

  /// Puts the car into ring `index` with `speed` m/s (as the controller reads it) and runs
  /// physics frames, then parks it off the course again. Returns whether the ring was taken.
  bool DriveThrough(int index, float speed = 0) {
    GameObject* target = ring(index);
    if (!target) return false;
    Park();
    GameObject* c = car();
    c->transform().SetPosition(target->transform().position());
    if (VehicleController* vp = controller()) {
      vp->velMag = speed;
      vp->velocity = target->transform().forward() * speed;
    }
    harness.Frames(3);
    const bool taken = !target->activeSelf();
    Park();
    return taken;
  }
  /// Moves the car off the course (out of every trigger).
  void Park() {
    car()->transform().SetPosition({200, 1, -200});
    harness.Frames(2);
  }

 private:
  static HarnessOptions BareEngine() {
    HarnessOptions o;
    o.startScene = -1;
    return o;
  }
  GameHarness harness;
};

}  // namespace cc::test

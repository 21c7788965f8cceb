// The player's car, its wheels, the chase camera and the skid marks move on every frame of
// 1/60 s, at normal speed and in slow motion, although physics moves the car only in its
// 50 Hz steps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "VehicleFixture.h"
#include "content/SceneList.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/core/DrawnPoses.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Mesh.h"
#include "platform/vehicle/TireMarks.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/Wheel.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

float MatrixGap(const Mat4& a, const Mat4& b) {
  float gap = 0;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) gap = std::max(gap, std::fabs(a[c][r] - b[c][r]));
  return gap;
}

TEST(SmoothMotion, TheDrivenCarItsWheelsAndTheCameraMoveOnEveryFrame) {
  // Career level 1 has the career chase view, the test track the orbit camera.
  struct Case {
    const char* scene;
    int buildIndex;
    float timeScale;
    int mostStepFrames;  // frames of the 120 in which the physics pose changes, at most
  };
  const Case cases[] = {{"career level 1", flow::kFirstCareerLevel, 1.0f, 101},
                        {"career level 1", flow::kFirstCareerLevel, 0.35f, 36},
                        {"test track", flow::kTestTrackScene, 1.0f, 101},
                        {"test track", flow::kTestTrackScene, 0.35f, 36}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scene << " at time scale " << c.timeScale);
    test::HarnessOptions o;
    o.startScene = c.buildIndex;
    o.autoplay = true;
    test::GameHarness h(o);
    GameObject* car = nullptr;
    ASSERT_TRUE(h.RunUntil([&] {
      car = GameObject::FindWithTag(flow::tags::kCar);
      auto* body = car ? car->GetComponent<Rigidbody>() : nullptr;
      return body && Magnitude(body->velocity()) > 8;
    }, 20)) << "the autopilot gets the car going";
    Time::SetTimeScale(c.timeScale);
    h.Frame();
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    std::vector<Wheel*> wheels = car->GetComponentsInChildren<Wheel>();
    ASSERT_FALSE(wheels.empty());
    Transform& carT = car->transform();
    Transform& wheelT = wheels[0]->transform();

    Mat4 lastCar = DrawnPoses::DrawnMatrix(carT);
    Vec3 lastStep = carT.position();
    Vec3 lastCamera = camera->transform().position();
    Quat lastLook = camera->transform().rotation();
    int carMoves = 0, stepMoves = 0, cameraMoves = 0;
    float lastTravel = -1, worstChange = 0;
    const int kFrames = 120;
    for (int i = 0; i < kFrames; ++i) {
      const Vec3 stepBefore = carT.position();
      h.Frame();
      const Mat4 drawnCar = DrawnPoses::DrawnMatrix(carT);
      if (MatrixGap(drawnCar, lastCar) > 1e-6f) ++carMoves;
      if (carT.position() != lastStep) ++stepMoves;
      const Vec3 eye = camera->transform().position();
      if (eye != lastCamera || camera->transform().rotation() != lastLook) ++cameraMoves;
      // A camera chasing a car that jumps in whole steps moves unevenly from frame to frame
      // (about 7% here); chasing the drawn car it glides.
      const float travel = Distance(eye, lastCamera);
      if (lastTravel > 0) worstChange = std::max(worstChange, std::fabs(travel - lastTravel) / std::max(travel, lastTravel));
      lastTravel = travel;

      // Drawn between the last two steps: never ahead of the car the game sees, and never
      // further back than the step before it.
      const Vec3 drawnAt(drawnCar[3]);
      const float stepLength = Distance(carT.position(), stepBefore) + Magnitude(car->GetComponent<Rigidbody>()->velocity()) * 0.02f;
      EXPECT_LE(Distance(drawnAt, carT.position()), stepLength + 1e-3f) << "frame " << i;
      // The wheel rides on the drawn car exactly as it sits on the car in the physics.
      const Mat4 wheelOnCar = glm::inverse(carT.localToWorldMatrix()) * wheelT.localToWorldMatrix();
      const Mat4 drawnWheelOnCar = glm::inverse(drawnCar) * DrawnPoses::DrawnMatrix(wheelT);
      EXPECT_LT(MatrixGap(wheelOnCar, drawnWheelOnCar), 1e-3f) << "frame " << i;

      lastCar = drawnCar;
      lastStep = carT.position();
      lastCamera = eye;
      lastLook = camera->transform().rotation();
    }
    EXPECT_FLOAT_EQ(Time::timeScale(), c.timeScale) << "nothing in the level changed the clock";
    EXPECT_EQ(carMoves, kFrames) << "the drawn car moves on every frame";
    EXPECT_EQ(cameraMoves, kFrames) << "so does the camera";
    EXPECT_LT(worstChange, 0.035f) << "evenly";
    EXPECT_LE(stepMoves, c.mostStepFrames) << "while the physics pose stands still on some frames";
  }
}

TEST(SmoothMotion, SkidMarksReachTheDrawnTyre) {
  test::VehicleWorld w;
  w.Track();
  GameObject* car = w.Car("Cruiser", content::kPadCentre + Vec3(-30, 0.6f, -90));
  auto* vc = car->GetComponent<VehicleController>();
  w.Seconds(1);
  vc->SetAccel(1);
  ASSERT_TRUE(w.StepUntil([&] { return vc->velMag > 20; }, 10));
  vc->SetAccel(0.5f);
  vc->SetSteer(1);
  vc->SetEbrake(1);

  // The front edge of the mark nearest to `point`.
  auto nearestFront = [](const Vec3& point) {
    const auto& v = TireMarkMesh::Get().gameObject().GetComponent<MeshFilter>()->sharedMesh()->vertices;
    float best = 1e9f;
    for (size_t s = 0; s + 3 < v.size(); s += 4) {
      if (v[s] == v[s + 1]) continue;  // never laid
      best = std::min(best, Distance((v[s + 2] + v[s + 3]) * 0.5f, point));
    }
    return best;
  };
  int checked = 0, stepContactsOff = 0;
  for (int frame = 0; frame < 60; ++frame) {
    w.harness.Frame();
    for (Wheel* wheel : car->GetComponentsInChildren<Wheel>()) {
      if (!wheel->grounded || !wheel->sliding) continue;
      const Vec3 drawn = DrawnPoses::DrawnPoint(wheel->transform(), wheel->contactPoint);
      const float gap = nearestFront(drawn + wheel->contactNormal * 0.02f);
      if (gap > 0.5f) continue;  // the wheel has only just started sliding
      ++checked;
      EXPECT_LT(gap, 0.01f) << "frame " << frame << ": the strip ends under the drawn tyre";
      if (Distance(drawn, wheel->contactPoint) > 0.05f) ++stepContactsOff;
    }
  }
  EXPECT_GT(checked, 30);
  EXPECT_GT(stepContactsOff, 10) << "the drawn tyre is often away from the step's contact point";
}

}  // namespace
}  // namespace cc

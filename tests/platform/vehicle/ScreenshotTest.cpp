// Pictures of the cars for a person to look at: the line-up of every car, and a car in the
// middle of a ramp jump. Written to $CC_RENDER_OUT (or the temporary folder); skipped where
// no GL can be had.
#include <gtest/gtest.h>

#include <cmath>

#include "content/TestTrack.h"
#include "content/cars/VehicleContent.h"
#include "platform/core/Resources.h"
#include "platform/core/Image.h"
#include "platform/render/Camera.h"
#include "platform/render/GlFixture.h"
#include "platform/vehicle/VehicleController.h"

namespace cc::test {
namespace {

// Share of pixels that differ clearly from the picture's top-left pixel (the sky).
float Busy(const Image& img) {
  const uint8_t* sky = img.rgba.data();
  int differing = 0;
  for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
    const int d = std::abs(img.rgba[i] - sky[0]) + std::abs(img.rgba[i + 1] - sky[1]) + std::abs(img.rgba[i + 2] - sky[2]);
    if (d > 40) ++differing;
  }
  return static_cast<float>(differing) / static_cast<float>(img.rgba.size() / 4);
}

Camera* ViewFrom(const Vec3& position, const Vec3& target) {
  GameObject* go = GameObject::Create("Shot Camera");
  auto* camera = go->AddComponent<Camera>();
  camera->fieldOfView = 45;
  camera->farClipPlane = 1500;
  go->transform().SetPosition(position);
  go->transform().LookAt(target);
  return camera;
}

class VehicleScreenshot : public GlFixture {};

TEST_F(VehicleScreenshot, LineUpOfEveryCar) {
  content::RegisterVehicleContent();
  content::TestTrackOptions options;
  options.noPlayer = true;
  options.camera = false;
  content::TestTrack track = content::BuildTestTrack(options);
  ASSERT_EQ(track.lineUp.size(), static_cast<size_t>(content::kCarCount + 1));
  for (int i = 0; i < 60; ++i) engine->Frame(0.02f);  // settle on the springs
  const Vec3 first = track.lineUp.front()->transform().position();
  const Vec3 last = track.lineUp.back()->transform().position();
  const Vec3 middle = (first + last) * 0.5f;
  Camera* camera = ViewFrom(middle + Vec3(-5, 7, 24), middle + Vec3(0, -1, 0));
  Image img;
  ASSERT_TRUE(RenderToImage(*camera, 1280, 720, img));
  EXPECT_TRUE(WritePng(img, OutputPath("vehicle_lineup.png")));
  EXPECT_GT(Busy(img), 0.2f) << "cars and track fill the picture";
}

TEST_F(VehicleScreenshot, CarInMidJump) {
  content::RegisterVehicleContent();
  content::TestTrackOptions options;
  options.lineUp = false;
  options.camera = false;
  options.playerCar = 4;
  options.noPlayer = true;
  content::BuildTestTrack(options);
  GameObject* car = Resources::Instantiate("PlayerCars/Dustdevil", content::kJumpRunUp, kQuatIdentity);
  auto* vc = car->GetComponent<VehicleController>();
  float airTime = 0;
  for (int i = 0; i < 600 && airTime < 0.45f; ++i) {
    vc->SetAccel(vc->velMag < 25 ? 1.0f : 0.0f);
    engine->Frame(0.02f);
    airTime = vc->groundedWheels == 0 ? airTime + 0.02f : 0.0f;
  }
  ASSERT_GE(airTime, 0.45f) << "the car never left the ramp";
  const Vec3 p = car->transform().position();
  EXPECT_GT(p.y, 2) << "high in the air";
  Camera* camera = ViewFrom(p + Vec3(14, 1.0f, -4), p + Vec3(0, -0.8f, 0));
  Image img;
  ASSERT_TRUE(RenderToImage(*camera, 1280, 720, img));
  EXPECT_TRUE(WritePng(img, OutputPath("vehicle_midjump.png")));
  EXPECT_GT(Busy(img), 0.05f);
}

}  // namespace
}  // namespace cc::test

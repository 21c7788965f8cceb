// A person can drive career level 1 to its end with the on-screen buttons under the mouse
// alone (one button at a time: steer while coasting) and with the keyboard alone. The
// "person" here looks at the car and the course the way a player looks at the screen, and
// only presses buttons and keys.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/career/CareerContent.h"
#include "content/career/LevelData.h"
#include "content/cars/VehicleContent.h"
#include "flow/Keys.h"
#include "flow/LevelManager.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/core/Scene.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/EventSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

// Drives the level in a closed loop: LineOf flattens the rings into a list of points, and
// PlayLevelOne aims the car at the next one, turning heading and speed into presses on the device
// that Hand selects. Every frame advances the game and looks for the popup, but decisions fall
// only on each sixth frame. Both tests share this loop and expect the same coins, which are handed
// back only when the popup opens.
enum class Hand { Mouse, Keyboard };

struct Course {
  std::vector<Vec3> points;  // the road's line: lining-up points, then each ring
  // Runs parallel to points: the index in level.rings of the ring that each point leads to.
  std::vector<int> ringOfPoint;
};

Course LineOf(const content::career::LevelData& level) {
  Course c;
  // Ring 0 contributes no points. A ring's via points go in ahead of its own position, so ring 1
  // with two via points yields three entries, all marked 1.
  for (size_t r = 1; r < level.rings.size(); ++r) {
    for (const Vec3& v : level.rings[r].via) c.points.push_back(v), c.ringOfPoint.push_back(static_cast<int>(r));
    c.points.push_back(level.rings[r].position), c.ringOfPoint.push_back(static_cast<int>(r));
  }
  return c;
}

// Plays level 1 by hand; returns whether the complete popup opened.
bool PlayLevelOne(Hand hand, double& seconds, int& coins) {
  test::HarnessOptions o;
  o.startScene = -1;
  test::GameHarness h(o);
  flow::keys::IsFirstRun.Set(1);
  flow::keys::Mode.Set(flow::modes::kCareer);
  content::RegisterVehicleContent();
  content::RegisterCareerContent();
  const int index = flow::CareerLevelScene(1);
  SceneManager::Register(index, "", [index](Scene&) { content::BuildCareerLevelScene(index); });
  SceneManager::LoadScene(index);
  h.Frames(3);
  std::optional<content::career::LevelData> data = content::career::LoadLevel(1);
  if (!data) return false;
  const Course course = LineOf(*data);
  auto* level = GameObject::FindWithTag(flow::tags::kLevelManager)->GetComponent<LevelManager>();
  ui::EventSystem* events = ui::EventSystem::Current();
  // Positions are looked up once, before driving, so a press and its release land on the same
  // spot. A name that isn't found gives {0, 0}.
  auto at = [&](const char* name) {
    Vec2 p{0, 0};
    if (GameObject* go = h.Find(name)) events->TapPosition(*go, p);
    return p;
  };
  const Vec2 accel = at(flow::names::kAccelButton), left = at(flow::names::kLeftButton), right = at(flow::names::kRightButton);
  const char* held = nullptr;  // the one button under the mouse
  // One slot per key in the order of want below: W, A, D. None means the slot is up.
  KeyCode heldKeys[3] = {KeyCode::None, KeyCode::None, KeyCode::None};
  size_t next = 0;
  // 7200 frames, two minutes at 60 a second; running out counts as failure.
  const int frames = 60 * 120;
  for (int frame = 0; frame < frames; ++frame) {
    h.Frame();
    GameObject* popup = h.Find(flow::names::kCompletePopup);
    if (popup && popup->activeInHierarchy()) {
      seconds = frame / 60.0;
      coins = flow::keys::Coins.Get();
      return true;
    }
    GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
    if (!car || frame % 6 != 0) continue;  // a person reacts ten times a second
    auto* vc = car->GetComponent<VehicleController>();
    const Vec3 p = car->transform().position();
    while (next < course.points.size()) {
      // With collectedRings at 3, points of rings 1 and 2 are dropped even if the car never came
      // near them, while a point of ring 3 must first be within 5 units. Height is left out of
      // that distance.
      const bool ringTaken = level->collectedRings > course.ringOfPoint[next];
      const Vec3 d = course.points[next] - p;
      if (!ringTaken && std::hypot(d.x, d.z) > 5) break;
      ++next;
    }
    // Past the last point the car keeps aiming at it instead of indexing beyond the end.
    if (next >= course.points.size()) next = course.points.size() - 1;
    const Vec3 local = car->transform().InverseTransformPoint(course.points[next]);
    // Degrees off the car's nose, positive to the right: a target 1 across and 10 ahead gives
    // about 5.7, just enough to steer right.
    const float heading = std::atan2(local.x, local.z) * kRad2Deg;
    const float speed = vc->localVelocity.z;
    if (hand == Hand::Mouse) {
      // Steering comes before the accelerator because the mouse holds one button: at heading 8 and
      // speed 10 the car turns without power.
      const char* want = nullptr;
      if (heading > 5) want = flow::names::kRightButton;
      else if (heading < -5) want = flow::names::kLeftButton;
      else if (speed < 13) want = flow::names::kAccelButton;
      // Compares pointers, not text, which works because both are only ever set from the same name
      // constants or null.
      if (want != held) {
        auto where = [&](const char* n) { return n == flow::names::kAccelButton ? accel : n == flow::names::kLeftButton ? left : right; };
        if (held) ScriptedInput::MouseUp(where(held));
        if (want) ScriptedInput::MouseDown(where(want));
        held = want;
      }
    } else {
      // Each key is decided on its own, so heading 8 at speed 10 holds W and D together. A and D
      // exclude each other.
      const KeyCode want[3] = {speed < 13 ? KeyCode::W : KeyCode::None,
                               heading < -5 ? KeyCode::A : KeyCode::None,
                               heading > 5 ? KeyCode::D : KeyCode::None};
      for (int k = 0; k < 3; ++k) {
        // Only changes are sent, so a key that stays wanted is pressed once and remains down.
        if (want[k] == heldKeys[k]) continue;
        if (heldKeys[k] != KeyCode::None) ScriptedInput::ReleaseKey(heldKeys[k]);
        if (want[k] != KeyCode::None) ScriptedInput::HoldKey(want[k]);
        heldKeys[k] = want[k];
      }
    }
  }
  return false;
}

TEST(DriveByHand, LevelOneWithTheMouseOnTheOnScreenButtonsAlone) {
  double seconds = 0;
  int coins = 0;
  EXPECT_TRUE(PlayLevelOne(Hand::Mouse, seconds, coins));
  std::printf("mouse on the buttons: level 1 complete popup after %.1f s\n", seconds);
  EXPECT_EQ(coins, 2000);
}

TEST(DriveByHand, LevelOneWithTheKeyboardAlone) {
  double seconds = 0;
  int coins = 0;
  EXPECT_TRUE(PlayLevelOne(Hand::Keyboard, seconds, coins));
  EXPECT_EQ(coins, 2000);
  std::printf("keyboard: level 1 complete popup after %.1f s\n", seconds);
}

}  // namespace
}  // namespace cc

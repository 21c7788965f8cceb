// A whole game run repeats exactly: the same launch and inputs give the same car, frame for
// frame, however many runs came before it in the process, and the same car as the run that
// was recorded in tests/flow/determinism.hash.
//
// A change that is meant to move the simulation (a new car setting, a physics change)
// refreshes the recorded value with:
//   CC_UPDATE_DETERMINISM_HASH=1 build/debug/tests/test_flow --gtest_filter='Determinism.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

const std::string kHashFile = std::string(CC_SOURCE_DIR) + "/tests/flow/determinism.hash";

// FNV-1a over the car's pose and velocity, sampled once per second of play.
uint64_t PlayAndHash() {
  test::HarnessOptions o;
  o.startScene = flow::kFirstCareerLevel;
  o.autoplay = true;
  test::GameHarness h(o);
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  };
  for (int second = 0; second < 8; ++second) {
    h.Seconds(1);
    GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
    if (!car) continue;
    Vec3 p = car->transform().position();
    Quat q = car->transform().rotation();
    mix(&p, sizeof p);
    mix(&q, sizeof q);
    if (auto* body = car->GetComponent<Rigidbody>()) {
      Vec3 v = body->velocity();
      mix(&v, sizeof v);
    }
  }
  EXPECT_NE(GameObject::FindWithTag(flow::tags::kCar), nullptr);
  return hash;
}

TEST(Determinism, ACareerRunRepeatsExactlyAndMatchesTheRecordedRun) {
  uint64_t first = PlayAndHash();
  uint64_t second = PlayAndHash();
  EXPECT_EQ(first, second);

  const std::string shown = std::to_string(first);
  if (const char* update = std::getenv("CC_UPDATE_DETERMINISM_HASH"); update && *update == '1') {
    std::ofstream(kHashFile) << shown << "\n";
    GTEST_SKIP() << "recorded " << shown << " in " << kHashFile;
  }
  std::ifstream in(kHashFile);
  std::string recorded;
  ASSERT_TRUE(in >> recorded) << "no recorded run in " << kHashFile;
  EXPECT_EQ(shown, recorded) << "the career run no longer matches the recorded one; if the change "
                                "is meant to move the simulation, refresh it (see the top of this file)";
}

}  // namespace
}  // namespace cc

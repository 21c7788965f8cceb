// A whole game run repeats exactly: the same launch and inputs give the same car, frame for
// frame, however many runs came before it in the process.
#include <gtest/gtest.h>

#include <cstring>

#include "content/SceneList.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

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

TEST(Determinism, ACareerRunRepeatsExactly) {
  uint64_t first = PlayAndHash();
  uint64_t second = PlayAndHash();
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace cc

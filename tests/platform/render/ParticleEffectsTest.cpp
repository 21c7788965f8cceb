// The ready-made effects content fires with one call: one shared emitter per effect,
// bursts and steady streams, and an emitter that comes back after its scene is gone.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleEffects.h"

namespace cc {
namespace {

class Effects : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
  }
  Engine engine;
};

constexpr Effect kAllEffects[] = {Effect::WheelDust, Effect::TyreSmoke, Effect::Sparks, Effect::GlassShards,
                                  Effect::CrashSmoke};

TEST_F(Effects, EachFiresFromOneSharedEmitterWhereAndHowHardItIsAsked) {
  for (Effect effect : kAllEffects) {
    SCOPED_TRACE(static_cast<int>(effect));
    const ParticleSettings look = EffectSettings(effect);
    EXPECT_TRUE(look.bursts.empty()) << "a shared emitter throws only what it is told";
    const Vec3 wheel(4, 0.3f, -2), dir(1, 0, 0);
    PlayEffect(effect, wheel, dir);
    ParticleSystem* emitter = EffectEmitter(effect);
    ASSERT_TRUE(emitter);
    const int full = emitter->particleCount();
    ASSERT_GT(full, 0) << "a burst shows in the frame it is fired";
    float along = 0;
    for (const Particle& p : emitter->particles()) {
      EXPECT_LE(glm::distance(p.position, wheel), look.radius * 1.8f + 1e-3f);
      along += glm::dot(p.velocity, dir);
    }
    if (look.coneAngle < 90) {
      EXPECT_GT(along, 0) << "thrown along the direction asked";
    }

    // A second burst elsewhere comes from the same emitter; the first one's particles stay.
    const Vec3 other(-6, 1, 9);
    PlayEffect(effect, other, {0, 0, 0}, 0.5f);
    EXPECT_EQ(EffectEmitter(effect), emitter);
    const int half = emitter->particleCount() - full;
    EXPECT_NEAR(half, full / 2, 1) << "amount scales the burst";
    EXPECT_EQ(glm::distance(emitter->particles().back().position, other) <= look.radius * 1.8f + 1e-3f, true);
    PlayEffect(effect, other, dir, 0);
    PlayEffect(effect, other, dir, -1);
    EXPECT_EQ(emitter->particleCount(), full + half) << "no amount, no particles";
    emitter->Clear();
  }
}

TEST_F(Effects, StreamsOweFractionsToTheNextFrame) {
  // A wheel slipping at half strength for one second throws half the stream rate's
  // particles, although no single frame owes a whole one.
  Frames(1);
  ParticleSystem* dust = EffectEmitter(Effect::WheelDust);
  ASSERT_TRUE(dust);
  dust->Clear();
  const int64_t before = dust->totalEmitted();
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    StreamEffect(Effect::WheelDust, {0, 0.2f, 0}, {0, 0.5f, -1}, 0.5f);
    StreamEffect(Effect::WheelDust, {0, 0.2f, 0}, {0, 0.5f, -1}, 0);  // a wheel that grips adds nothing
  }
  EXPECT_NEAR(static_cast<double>(dust->totalEmitted() - before), 20.0, 1.0);
}

TEST_F(Effects, EmitterIsMadeAgainAfterItsObjectIsGone) {
  PlayEffect(Effect::Sparks, {0, 1, 0}, {0, 1, 0});
  ParticleSystem* first = EffectEmitter(Effect::Sparks);
  ASSERT_TRUE(first);
  Destroy(&first->gameObject());  // as a scene change does
  Frames(1);
  PlayEffect(Effect::Sparks, {0, 1, 0}, {0, 1, 0});
  ParticleSystem* second = EffectEmitter(Effect::Sparks);
  ASSERT_TRUE(second);
  EXPECT_GT(second->particleCount(), 0);
  EXPECT_FALSE(second->gameObject().IsDestroying());
}

}  // namespace
}  // namespace cc

// Particle systems simulate in game time whether or not anything draws them.
#include <gtest/gtest.h>

#include "platform/core/DrawnPoses.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

// Drives particle systems through engine frames and reads back their particles, counts and playing
// state. A typical test builds settings, plays the system, steps some frames of a sixtieth of a
// second and compares the result with arithmetic on those settings. Emission from a burst is
// visible straight after the play call, while ageing and movement need frames and follow the
// game's time scale. The last test uses a harness instead of the fixture, to compare emission
// points with the pose a moving body is drawn at.
class Particles : public ::testing::Test {
 protected:
  ParticleSystem* Make(const std::string& name, const ParticleSettings& s) {
    return GameObject::Create(name)->AddComponent<ParticleSystem>(s);
  }
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  Engine engine;
};

TEST_F(Particles, EffectsBurstAtOnceAndDieOut) {
  struct Case {
    const char* name;
    ParticleSettings settings;
  };
  const Case cases[] = {{"sparks", ParticleSystem::Sparks()},
                        {"glass", ParticleSystem::GlassShards()},
                        {"smoke", ParticleSystem::Smoke()},
                        {"dust", ParticleSystem::Dust()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* ps = Make(c.name, c.settings);
    Frames(1);
    EXPECT_FALSE(ps->isPlaying()) << "nothing plays until asked";
    ps->Play();
    // at() throws on an empty list, so a preset listed here must have at least one burst.
    const int burst = c.settings.bursts.at(0).count;
    EXPECT_EQ(ps->particleCount(), burst) << "the burst shows in the frame it was played";
    EXPECT_EQ(ps->totalEmitted(), burst);
    // Turns the longest lifetime into frames at 60 a second. The cast drops a fraction, and the
    // two extra frames cover that and the frame of the last death: 0.5 s gives 32.
    const int framesToDie = static_cast<int>(c.settings.lifetimeMax * 60) + 2;
    Frames(framesToDie);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
  }
}

TEST_F(Particles, PlayAtAimsTheConeAndReplayingBurstsAgain) {
  ParticleSettings s = ParticleSystem::Sparks();
  s.gravityModifier = 0;
  ParticleSystem* ps = Make("Sparks", s);
  const Vec3 contact(3, 1, 2);
  // The cone opens along the rotation's forward axis, here turned to +x.
  ps->PlayAt(contact, LookRotation({1, 0, 0}, {0, 1, 0}));
  // The 40 is the burst size of the sparks preset; this and both 80s below have to follow if the
  // preset changes.
  ASSERT_EQ(ps->particleCount(), 40);
  // An angle of at most coneAngle means a cosine of at least this value, so a dot product of unit
  // vectors is enough for the check.
  const float cosCone = std::cos(s.coneAngle * kDeg2Rad);
  for (const Particle& p : ps->particles()) {
    EXPECT_EQ(p.position, contact);
    EXPECT_GE(glm::dot(glm::normalize(p.velocity), Vec3(1, 0, 0)), cosCone - 1e-4f);
    EXPECT_GE(glm::length(p.velocity), s.speedMin - 1e-4f);
    EXPECT_LE(glm::length(p.velocity), s.speedMax + 1e-4f);
  }
  Frames(3);
  // Replaying adds to the living particles instead of restarting. The total matches the live count
  // only while no spark has died in the three frames between.
  ps->Play();  // a second crash while the first sparks still fly
  EXPECT_EQ(ps->particleCount(), 80);
  EXPECT_EQ(ps->totalEmitted(), 80);
  Frames(3);
  // Passing true removes the living particles too; the plain Stop() in the looping test leaves
  // them to finish.
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, FollowGameTimeAndPauseWithIt) {
  ParticleSettings s;
  // Equal minimum and maximum take the randomness out, so the distance travelled can be worked out
  // exactly.
  s.lifetimeMin = s.lifetimeMax = 1;
  s.speedMin = s.speedMax = 2;
  s.coneAngle = 0;
  s.bursts = {{0, 5}};
  ParticleSystem* ps = Make("Puff", s);
  Frames(1);
  ps->Play();
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_EQ(ps->particles()[0].position, Vec3(0)) << "a paused game freezes particles";
  Time::SetTimeScale(0.5f);
  Frames(30);
  EXPECT_NEAR(ps->particles()[0].position.z, 0.5f, 0.01f) << "half a second of frames is 0.25 s of game time at 2 m/s";
  // The scale is set through a static call, not on the fixture's engine, so the test puts it back
  // itself.
  Time::SetTimeScale(1);
}

TEST_F(Particles, LoopingRateRespectsTheCap) {
  ParticleSettings s;
  s.looping = true;
  s.duration = 1;
  // Half a second at this rate would emit 60, and with a 5 s lifetime none die in that time, so it
  // is the cap that holds the count at 50.
  s.rateOverTime = 120;
  s.lifetimeMin = s.lifetimeMax = 5;
  s.maxParticles = 50;
  ParticleSystem* ps = Make("Fountain", s);
  Frames(1);
  ps->Play();
  Frames(30);
  EXPECT_EQ(ps->particleCount(), 50);
  EXPECT_TRUE(ps->isEmitting());
  ps->Stop();
  EXPECT_TRUE(ps->isPlaying()) << "stopped emitting, particles still alive";
  EXPECT_FALSE(ps->isEmitting());
}

TEST_F(Particles, SameNameSameParticles) {
  // Two separate systems with equal names and settings must match exactly. Drawing both from one
  // running random sequence would break this.
  ParticleSystem* a = Make("Glass", ParticleSystem::GlassShards());
  ParticleSystem* b = Make("Glass", ParticleSystem::GlassShards());
  a->Play();
  b->Play();
  // Asserted so that the loop can index both lists by the first one's count.
  ASSERT_EQ(a->particleCount(), b->particleCount());
  for (int i = 0; i < a->particleCount(); ++i) EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
}

TEST_F(Particles, ColourAndSizeRunOverLife) {
  ParticleSettings s = ParticleSystem::Smoke();
  ParticleSystem* ps = Make("Smoke", s);
  Particle p;
  p.lifetime = 2;
  p.startSize = 1;
  // Age 1 of a lifetime of 2 is the halfway point, hence the 0.5 blend in both expectations.
  p.age = 1;
  EXPECT_NEAR(ps->SizeOf(p), 1 + (s.endSizeFactor - 1) * 0.5f, 1e-5f);
  EXPECT_NEAR(ps->ColorOf(p).a, (s.startColor.a + s.endColor.a) * 0.5f, 1e-5f);
}

TEST(ParticlesOnABody, AnEmitterOnAMovingBodyEmitsWhereTheBodyIsDrawn) {
  test::GameHarness h(test::HarnessOptions::Bare());
  GameObject* cart = GameObject::Create("cart");
  cart->AddComponent<BoxCollider>();
  auto* body = cart->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetVelocity({12, 0, 0});
  // Still particles, several a frame, straight from the emitter's origin.
  ParticleSettings s;
  s.looping = true;
  s.rateOverTime = 600;
  // With no speed a particle stays where it was born, so its position later in the frame still
  // tells the emission point.
  s.speedMin = s.speedMax = 0;
  // Long enough that none die during the test, and the cap leaves room for them all. New particles
  // therefore sit at the end of the list, from index before onwards.
  s.lifetimeMin = s.lifetimeMax = 5;
  s.maxParticles = 1000;
  GameObject* exhaust = GameObject::Create("exhaust");
  exhaust->transform().SetParent(&cart->transform(), false);
  exhaust->transform().SetLocalPosition({0, 0, -1});
  auto* ps = exhaust->AddComponent<ParticleSystem>(s);
  ps->Play();
  h.Frames(3);
  int behindTheStep = 0;
  for (int i = 0; i < 30; ++i) {
    const int before = ps->particleCount();
    h.Frame();
    ASSERT_GT(ps->particleCount(), before);
    // Read after the frame, so it is the pose this frame was drawn with, which may differ from the
    // transform's own position.
    const Vec3 drawn = DrawnPoses::DrawnPosition(exhaust->transform());
    for (int k = before; k < ps->particleCount(); ++k)
      EXPECT_LT(Distance(ps->particles()[static_cast<size_t>(k)].position, drawn), 1e-4f) << "frame " << i;
    // Without frames where the two poses differ by over a centimetre, the check above would also
    // pass for an emitter using the step's pose.
    if (Distance(drawn, exhaust->transform().position()) > 0.01f) ++behindTheStep;
  }
  EXPECT_GT(behindTheStep, 20) << "the drawn emitter is mostly away from the step's pose";
}

}  // namespace
}  // namespace cc

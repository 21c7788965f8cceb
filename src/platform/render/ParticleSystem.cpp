/*
 * Simulates particles on the CPU. Play resets the emission cycle and runs a zero-length Simulate;
 * after that Update steps it by the frame time. Each Simulate first ages, moves and removes live
 * particles, then fires due bursts and the steady rate through Emit, which spawns them one by one
 * in EmitOne until the particle cap is reached. Colour and size are not stored but worked out from
 * a particle's age when asked for.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/core/DrawnPoses.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/RenderRegistry.h"

namespace cc {

void ParticleSystem::Awake() {
  // Each system has its own random stream, seeded from its name, so effects never draw
  // from the game's random sequence and a replay gives the same particles.
  rng = static_cast<uint32_t>(std::hash<std::string>{}(gameObject().name)) | 1u;
  // Storage for a full system up front: a crash's burst then allocates nothing.
  live.reserve(static_cast<size_t>(std::max(settings.maxParticles, 0)));
  // Room for at least eight flags, so a few bursts added later need no allocation either.
  burstFired.reserve(std::max<size_t>(settings.bursts.size(), 8));
  if (settings.playOnAwake) Play();
}

void ParticleSystem::OnEnable() { render_detail::ParticleSystems().Add(this); }
void ParticleSystem::OnDisable() { render_detail::ParticleSystems().Remove(this); }

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

float ParticleSystem::Random01() {
  // Zero is a fixed point of the xorshift below and would return 0 for ever; `rng` is still zero
  // if particles are emitted before Awake.
  if (rng == 0) rng = 0x9e3779b9u;
  rng ^= rng << 13;
  rng ^= rng >> 17;
  rng ^= rng << 5;
  // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
  return (rng >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Play() {
  emitting = true;
  cycleTime = 0;
  rateCarry = 0;
  burstFired.assign(settings.bursts.size(), false);
  // Bursts at time 0 fire at once, so a system played at a crash shows in this frame.
  Simulate(0);
}

// The pose must be set first, because Play emits the bursts at time 0 from wherever the object
// then stands.
void ParticleSystem::PlayAt(const Vec3& position, const Quat& rotation) {
  transform().SetPositionAndRotation(position, rotation);
  Play();
}

void ParticleSystem::Stop(bool clear) {
  emitting = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { live.clear(); }

// Works whether or not a cycle is running. The pose is looked up once and shared by the whole
// batch.
void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  // An emitter on a car sends its particles from the car as it is drawn this frame, not
  // from the pose of the last physics step.
  Vec3 origin;
  Quat facing;
  if (DrawnPoses* drawn = DrawnPoses::Find()) {
    drawn->Pose(transform(), origin, facing);
  } else {
    origin = transform().position();
    facing = transform().rotation();
  }
  for (int i = 0; i < count; ++i) EmitOne(origin, facing);
}

void ParticleSystem::EmitOne(const Vec3& origin, const Quat& facing) {
  // Particles over the cap are dropped, not queued for later.
  if (static_cast<int>(live.size()) >= std::max(settings.maxParticles, 0)) return;
  auto lerp = [&](float a, float b) { return a + (b - a) * Random01(); };
  // A direction inside the cone around +z: uniform over the cap's solid angle.
  float cone = std::clamp(settings.coneAngle, 0.0f, 180.0f) * kDeg2Rad;
  // Equal steps in height cut equal areas from a sphere, so the cosine is drawn evenly, not the
  // angle. A 60 degree cone has cosine 0.5, so a draw of 0.5 gives 0.75; at 180 degrees the range
  // is the whole -1 to 1.
  float cosTheta = 1 - Random01() * (1 - std::cos(cone));
  // Rounding can push the difference just below zero, which would make the root NaN.
  float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
  float phi = Random01() * 2 * kPi;
  Vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
  Vec3 dir = facing * local;
  Particle p;
  p.position = origin;
  if (settings.radius > 0) {
    Vec3 offset(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1);
    p.position += offset * settings.radius;
  }
  p.velocity = dir * lerp(settings.speedMin, settings.speedMax);
  // The floor keeps the division by lifetime in ColorOf and SizeOf away from zero.
  p.lifetime = std::max(0.01f, lerp(settings.lifetimeMin, settings.lifetimeMax));
  p.startSize = lerp(settings.sizeMin, settings.sizeMax);
  p.rotation = Random01() * 360;
  p.angularSpeed = (Random01() * 2 - 1) * settings.angularSpeedMax;
  live.push_back(p);
  ++emittedTotal;
}

void ParticleSystem::Simulate(float dt) {
  dt = std::max(dt, 0.0f);
  // Age and move what is alive.
  const Vec3 gravity(0, -9.81f * settings.gravityModifier, 0);
  // With drag 1.5 a 0.1 s step keeps 85% of the velocity. The clamp stops a long step from turning
  // particles backwards.
  const float keep = std::max(0.0f, 1 - settings.drag * dt);
  for (Particle& p : live) {
    p.age += dt;
    // Velocity is updated before position, so the move already uses this step's gravity and drag.
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.angularSpeed * dt;
  }
  // Removing the dead before emission frees their places under the cap, and particles born below
  // are not aged until the next step.
  std::erase_if(live, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting) return;
  // Emission of the current cycle.
  cycleTime += dt;
  const float duration = std::max(settings.duration, 1e-3f);
  // The settings are public and can change between steps, so the flags must match the burst list
  // before they are indexed.
  if (burstFired.size() != settings.bursts.size()) burstFired.assign(settings.bursts.size(), false);
  for (size_t i = 0; i < settings.bursts.size(); ++i) {
    if (!burstFired[i] && cycleTime >= settings.bursts[i].time) {
      burstFired[i] = true;
      Emit(settings.bursts[i].count);
    }
  }
  if (settings.rateOverTime > 0) {
    // The fraction left over is carried to the next step: 50 per second at 1/60 s adds 0.83, so
    // the first step emits none and the second, at 1.67, emits one and keeps 0.67. A step longer
    // than a cycle counts as one cycle.
    rateCarry += settings.rateOverTime * std::min(dt, duration);
    int n = static_cast<int>(rateCarry);
    rateCarry -= n;
    Emit(n);
  }
  // Checked after emission, so bursts due in the last step still fire.
  if (cycleTime >= duration) {
    if (settings.looping) {
      // Keeps the overshoot: 2.3 s into a 1 s cycle becomes 0.3 s. Bursts due by then fire in the
      // next step.
      cycleTime = std::fmod(cycleTime, duration);
      burstFired.assign(settings.bursts.size(), false);
    } else {
      emitting = false;
    }
  }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return LerpColor(settings.startColor, settings.endColor, t);
}

float ParticleSystem::SizeOf(const Particle& p) const {
  float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  // With an end factor of 3, a particle halfway through its life is drawn at twice its start size.
  return p.startSize * (1 + (settings.endSizeFactor - 1) * t);
}

ParticleSettings ParticleSystem::Sparks() {
  ParticleSettings s;
  s.duration = 0.2f;
  s.lifetimeMin = 0.25f, s.lifetimeMax = 0.6f;
  s.speedMin = 4, s.speedMax = 11;
  s.sizeMin = 0.05f, s.sizeMax = 0.1f;
  s.startColor = {1, 0.85f, 0.4f, 1};
  s.endColor = {1, 0.3f, 0.05f, 0};
  s.gravityModifier = 1;
  s.bursts = {{0, 40}};
  s.coneAngle = 40;
  // Room for three full bursts of 40, so crashes in quick succession can overlap.
  s.maxParticles = 120;
  s.shape = ParticleShape::Spark;
  s.blend = ParticleBlend::Additive;
  s.stretch = 0.05f;
  return s;
}

ParticleSettings ParticleSystem::GlassShards() {
  ParticleSettings s;
  s.duration = 0.2f;
  s.lifetimeMin = 0.8f, s.lifetimeMax = 1.6f;
  s.speedMin = 1.5f, s.speedMax = 5;
  s.sizeMin = 0.05f, s.sizeMax = 0.13f;
  s.startColor = {0.8f, 0.92f, 1, 0.85f};
  s.endColor = {0.8f, 0.92f, 1, 0};
  s.gravityModifier = 1;
  s.bursts = {{0, 30}};
  s.coneAngle = 70;
  s.radius = 0.2f;
  s.angularSpeedMax = 720;
  s.maxParticles = 100;
  s.shape = ParticleShape::Shard;
  s.blend = ParticleBlend::Alpha;
  return s;
}

ParticleSettings ParticleSystem::Smoke() {
  ParticleSettings s;
  s.duration = 0.5f;
  s.lifetimeMin = 1.5f, s.lifetimeMax = 2.5f;
  s.speedMin = 0.4f, s.speedMax = 1.4f;
  s.sizeMin = 0.6f, s.sizeMax = 1.0f;
  s.endSizeFactor = 3;
  s.startColor = {0.3f, 0.3f, 0.3f, 0.55f};
  s.endColor = {0.5f, 0.5f, 0.5f, 0};
  // Negative gravity lifts the smoke at about 0.39 m/s² while the drag slows its first push.
  s.gravityModifier = -0.04f;
  s.drag = 0.8f;
  s.bursts = {{0, 14}};
  s.coneAngle = 180;
  s.radius = 0.3f;
  s.angularSpeedMax = 40;
  s.maxParticles = 80;
  s.shape = ParticleShape::SoftDot;
  return s;
}

ParticleSettings ParticleSystem::Dust() {
  ParticleSettings s;
  s.duration = 0.3f;
  s.lifetimeMin = 1, s.lifetimeMax = 2;
  s.speedMin = 1, s.speedMax = 3;
  s.sizeMin = 0.3f, s.sizeMax = 0.6f;
  // Puffs end 0.75 to 1.5 m across.
  s.endSizeFactor = 2.5f;
  s.startColor = {0.62f, 0.54f, 0.42f, 0.5f};
  s.endColor = {0.62f, 0.54f, 0.42f, 0};
  s.gravityModifier = 0.1f;
  s.drag = 1.5f;
  s.bursts = {{0, 20}};
  s.coneAngle = 75;
  s.radius = 0.4f;
  s.angularSpeedMax = 60;
  s.maxParticles = 80;
  s.shape = ParticleShape::SoftDot;
  return s;
}

}  // namespace cc

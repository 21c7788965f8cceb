/*
 * Turns the motion of each wheel into particles. Every frame Update derives a dust or smoke rate
 * per corner from the ground under it, the wheel's spin and its slip, and emits the whole
 * particles due, carrying the fraction over. Crash smoke is separate: OnCollisionEnter plays it
 * once per hard enough hit, even without a VehicleController.
 */
#include "content/cars/WheelEffects.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/vehicle/Suspension.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/Wheel.h"

namespace content {

using namespace cc;

// Bursts are cleared so that the particles come from Update's Emit calls.
ParticleSettings WheelEffects::DustSettings() {
  ParticleSettings s = ParticleSystem::Dust();
  s.bursts.clear();
  s.duration = 1;
  s.lifetimeMin = 0.8f, s.lifetimeMax = 1.6f;
  s.speedMin = 0.5f, s.speedMax = 2;
  s.startColor = {0.58f, 0.5f, 0.36f, 0.45f};
  s.endColor = {0.62f, 0.56f, 0.44f, 0};
  s.coneAngle = 60;
  s.maxParticles = 60;
  return s;
}

ParticleSettings WheelEffects::SmokeSettings() {
  ParticleSettings s = ParticleSystem::Smoke();
  s.bursts.clear();
  s.duration = 1;
  s.lifetimeMin = 0.9f, s.lifetimeMax = 1.8f;
  s.sizeMin = 0.35f, s.sizeMax = 0.6f;
  s.startColor = {0.82f, 0.82f, 0.84f, 0.5f};
  s.endColor = {0.9f, 0.9f, 0.92f, 0};
  s.coneAngle = 70;
  s.maxParticles = 60;
  return s;
}

// Keeps a burst, unlike the wheel settings, because OnCollisionEnter only plays the system and
// never calls Emit.
ParticleSettings WheelEffects::CrashSmokeSettings() {
  ParticleSettings s = ParticleSystem::Smoke();
  s.bursts = {{0, 18}};
  s.startColor = {0.35f, 0.33f, 0.3f, 0.6f};
  s.maxParticles = 40;
  return s;
}

void WheelEffects::Awake() { vehicle = gameObject().GetComponent<VehicleController>(); }

void WheelEffects::Update() {
  VehicleController* vc = vehicle.Get();
  const float dt = Time::deltaTime();
  if (!vc || dt <= 0) return;
  for (Corner& c : corners) {
    Suspension* s = c.suspension.Get();
    Wheel* w = s ? s->wheel.Get() : nullptr;
    if (!w || !w->connected() || !w->grounded) {
      // Dropping the fractions keeps a wheel that lands again from starting with leftovers.
      c.dustCarry = c.smokeCarry = 0;
      continue;
    }
    const Collider* under = s->contact.collider.Get();
    const bool soft = under && under->gameObject().name == kSoftGroundName;
    // Tread speed from the wheel's spin, not the car's speed: a wheel spinning on the spot raises
    // dust, a locked one does not.
    const float speed = std::abs(w->angularVelocity) * w->radius;
    const float slip = std::sqrt(w->forwardSlip * w->forwardSlip + w->sidewaysSlip * w->sidewaysSlip);
    // Particles per second: dust grows with speed over grass, smoke with the slide on hard ground.
    float dustRate = 0, smokeRate = 0;
    // With dustSpeed 4, a speed of 16.5 m/s gives 30 per second; the cap of 50 comes at 29 m/s.
    if (soft && speed > dustSpeed) dustRate = 10 + 40 * Clamp01((speed - dustSpeed) / 25);
    if (!soft && (w->sliding || slip > smokeSlip)) smokeRate = 8 + 40 * Clamp01((slip - smokeSlip) / 10);
    auto emit = [dt](ParticleSystem* p, float rate, float& carry) {
      if (!p || rate <= 0) {
        carry = 0;
        return;
      }
      // At 30 per second and 60 frames per second each frame adds 0.5, so one particle leaves
      // every second frame.
      carry += rate * dt;
      const int whole = static_cast<int>(carry);
      carry -= static_cast<float>(whole);
      p->Emit(whole);
    };
    emit(c.dust.Get(), dustRate, c.dustCarry);
    emit(c.smoke.Get(), smokeRate, c.smokeCarry);
  }
}

void WheelEffects::OnCollisionEnter(const Collision& collision) {
  if (collision.contacts.empty() || Magnitude(collision.relativeVelocity) < crashSpeed) return;
  if (ParticleSystem* p = crashSmoke.Get()) {
    const ContactPoint& contact = collision.contacts.front();
    p->PlayAt(contact.point, LookRotation(contact.normal));
  }
}

}  // namespace content

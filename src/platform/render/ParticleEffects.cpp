/*
 * Fires bursts and streams through one reusable emitter per effect, kept in a static table of
 * slots. Both calls fetch the emitter through EffectEmitter, which builds or rebuilds it when
 * needed, then move it to the requested spot before emitting. Streams also keep a fractional
 * particle count in the slot, shared by every caller of that effect.
 */
#include "platform/render/ParticleEffects.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"

namespace cc {
namespace {

// Sizes the slot table, so it holds only while CrashSmoke stays the last enumerator.
constexpr int kEffects = static_cast<int>(Effect::CrashSmoke) + 1;

struct EffectLook {
  const char* objectName;
  /// Particles a full burst throws, and a second at full stream strength.
  int burst;
  float streamRate;
};

EffectLook LookOf(Effect effect) {
  switch (effect) {
    case Effect::WheelDust: return {"Effect wheel dust", 16, 40};
    case Effect::TyreSmoke: return {"Effect tyre smoke", 10, 30};
    case Effect::Sparks: return {"Effect sparks", 40, 120};
    case Effect::GlassShards: return {"Effect glass shards", 30, 60};
    case Effect::CrashSmoke: return {"Effect crash smoke", 14, 20};
  }
  return {"Effect", 10, 10};
}

struct EffectSlot {
  Ref<ParticleSystem> emitter;
  float carry = 0;  ///< part of a particle owed by earlier stream calls
};

std::array<EffectSlot, kEffects>& Slots() {
  static std::array<EffectSlot, kEffects> slots;
  return slots;
}

// A direction too short to normalise becomes straight up. Near vertical, the up hint switches to
// x, since a hint parallel to the direction would leave the roll undefined.
Quat Facing(const Vec3& direction) {
  const float length = glm::length(direction);
  const Vec3 d = length > 1e-5f ? direction / length : Vec3(0, 1, 0);
  // The cone looks along the object's forward (+z).
  const Vec3 up = std::fabs(d.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  return LookRotation(d, up);
}

}  // namespace

ParticleSettings EffectSettings(Effect effect) {
  ParticleSettings s;
  switch (effect) {
    case Effect::WheelDust:
      s = ParticleSystem::Dust();
      s.maxParticles = 240;
      break;
    case Effect::TyreSmoke:
      s = ParticleSystem::Smoke();
      s.startColor = {0.78f, 0.78f, 0.8f, 0.42f};
      s.endColor = {0.86f, 0.86f, 0.88f, 0};
      s.lifetimeMin = 1.2f, s.lifetimeMax = 2.2f;
      s.sizeMin = 0.5f, s.sizeMax = 0.9f;
      s.endSizeFactor = 4;
      s.speedMin = 0.5f, s.speedMax = 1.5f;
      s.coneAngle = 60;
      s.maxParticles = 200;
      break;
    case Effect::Sparks:
      s = ParticleSystem::Sparks();
      s.maxParticles = 240;
      break;
    case Effect::GlassShards:
      s = ParticleSystem::GlassShards();
      s.maxParticles = 160;
      break;
    case Effect::CrashSmoke:
      s = ParticleSystem::Smoke();
      s.lifetimeMin = 2.5f, s.lifetimeMax = 4;
      s.sizeMin = 1, s.sizeMax = 1.6f;
      s.endSizeFactor = 3.5f;
      s.gravityModifier = -0.06f;
      s.maxParticles = 120;
      break;
  }
  // Shared emitters only emit when told; their cycle's own bursts would fire at the
  // emitter's last spot.
  s.bursts.clear();
  s.rateOverTime = 0;
  s.looping = false;
  s.playOnAwake = false;
  return s;
}

ParticleSystem* EffectEmitter(Effect effect) {
  const int index = static_cast<int>(effect);
  if (index < 0 || index >= kEffects) return nullptr;
  EffectSlot& slot = Slots()[static_cast<size_t>(index)];
  ParticleSystem* system = slot.emitter.Get();
  // The table outlives scenes, so a slot may refer to an emitter that is gone or on its way out;
  // either case falls through to building a new one.
  if (system && !system->IsDestroying() && !system->gameObject().IsDestroying()) return system;
  GameObject* go = GameObject::Create(LookOf(effect).objectName);
  if (!go) return nullptr;
  system = go->AddComponent<ParticleSystem>(EffectSettings(effect));
  slot.emitter = system;
  // A new emitter owes nothing from the streams of the old one.
  slot.carry = 0;
  return system;
}

void PlayEffect(Effect effect, const Vec3& position, const Vec3& direction, float amount) {
  // Written as a negated test so that NaN is turned away too.
  if (!(amount > 0)) return;
  ParticleSystem* system = EffectEmitter(effect);
  if (!system) return;
  // Sparks at 0.2 give 40 × 0.2 = 8 particles; the cap of 4 limits them to 160. Amounts that round
  // to 0 still emit one.
  const int count = static_cast<int>(std::lround(LookOf(effect).burst * std::min(amount, 4.0f)));
  system->transform().SetPositionAndRotation(position, Facing(direction));
  system->Emit(std::max(count, 1));
}

void StreamEffect(Effect effect, const Vec3& position, const Vec3& direction, float strength) {
  if (!(strength > 0)) return;
  ParticleSystem* system = EffectEmitter(effect);
  if (!system) return;
  // Taken after EffectEmitter, which has checked the index and may have reset the carry.
  EffectSlot& slot = Slots()[static_cast<size_t>(effect)];
  // Full-strength wheel dust at 60 frames a second adds 40 / 60 ≈ 0.67 a call: the first emits
  // nothing, the second reaches 1.33, emits one and keeps 0.33.
  slot.carry += LookOf(effect).streamRate * std::min(strength, 1.0f) * Time::deltaTime();
  const int count = static_cast<int>(slot.carry);
  if (count <= 0) return;
  slot.carry -= static_cast<float>(count);
  system->transform().SetPositionAndRotation(position, Facing(direction));
  system->Emit(count);
}

}  // namespace cc

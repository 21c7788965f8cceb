#pragma once
// The game's ready-made effects, fired with one call from anywhere in a scene: dust thrown
// up behind wheels on grass and dirt, tyre smoke while drifting, sparks where metal scrapes,
// glass shards and smoke when a car crashes. Each effect has one shared emitter in the
// active scene (made on first use, gone with the scene); particles live in world space, so
// one emitter serves every wheel and every crash at once.
#include "platform/math/Math.h"
#include "platform/render/ParticleSystem.h"

namespace cc {

enum class Effect {
  WheelDust,    ///< soft brown puffs that hang and spread
  TyreSmoke,    ///< pale grey smoke that rolls and rises slowly
  Sparks,       ///< hot streaks that fall and bounce away
  GlassShards,  ///< splinters that tumble and glint
  CrashSmoke,   ///< a dark cloud that swells and rises
};

/// The particle look of an effect (what its shared emitter is built with). A caller that
/// wants its own emitter can start from this.
ParticleSettings EffectSettings(Effect effect);

/// A burst of `effect` at `position` (world, metres) thrown along `direction` (need not be
/// unit length; zero throws upwards). `amount` scales the burst: 1 is a full crash's worth,
/// 0.2 a light knock. Nothing happens without an active scene or for amount ≤ 0.
void PlayEffect(Effect effect, const Vec3& position, const Vec3& direction, float amount = 1);

/// A steady stream of `effect` for this frame: call it every frame while a wheel spins on
/// dirt or slides on asphalt. `strength` 0..1 scales the effect's stream rate (how hard the
/// wheel slips); fractions of a particle carry over to the next call.
void StreamEffect(Effect effect, const Vec3& position, const Vec3& direction, float strength);

/// The shared emitter of `effect` in the active scene, made if missing; null without one.
ParticleSystem* EffectEmitter(Effect effect);

}  // namespace cc

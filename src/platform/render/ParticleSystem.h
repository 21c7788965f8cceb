#pragma once
// Short-lived sprites simulated on the CPU in world space: sparks at a crash, glass shards,
// smoke and dust. The simulation runs in Update on game time (slow motion slows it, a
// paused game freezes it) in headless runs too, so counts and positions can be checked
// without a GPU. The GL backend draws the live particles as camera-facing quads.
// Particles start from the emitter as it is drawn (an emitter on a car moves with the car
// drawn between physics steps), except those emitted inside a physics step, which start
// from the step's pose.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cc {

enum class ParticleShape {
  /// Round blob with a soft edge (smoke, dust).
  SoftDot,
  /// Bright streak stretched along the velocity (sparks).
  Spark,
  /// Hard-edged splinter that tumbles (glass).
  Shard,
};

enum class ParticleBlend { Alpha, Additive };

struct ParticleBurst {
  /// Seconds after Play.
  float time = 0;
  int count = 10;
};

struct ParticleSettings {
  /// Seconds one emission cycle lasts.
  float duration = 1;
  bool looping = false;
  bool playOnAwake = false;
  float lifetimeMin = 1, lifetimeMax = 1;
  float speedMin = 1, speedMax = 1;
  float sizeMin = 0.1f, sizeMax = 0.1f;
  /// Size at the end of life as a multiple of the start size.
  float endSizeFactor = 1;
  Color startColor = Color::White();
  /// Colour at the end of life (the colour runs linearly from start to end).
  Color endColor{1, 1, 1, 0};
  /// Multiplies world gravity (9.81 m/s² down); negative rises.
  float gravityModifier = 0;
  /// Fraction of velocity lost per second.
  float drag = 0;
  /// Particles per second while emitting (besides bursts).
  float rateOverTime = 0;
  std::vector<ParticleBurst> bursts;
  /// Half-angle of the emission cone around the object's forward (+z), degrees;
  /// 180 emits in every direction.
  float coneAngle = 25;
  /// Particles start anywhere within this radius of the object.
  float radius = 0;
  /// Random spin, degrees per second, either way.
  float angularSpeedMax = 0;
  int maxParticles = 200;
  ParticleShape shape = ParticleShape::SoftDot;
  ParticleBlend blend = ParticleBlend::Alpha;
  /// For sparks: the streak is velocity × this many seconds long.
  float stretch = 0.04f;
};

struct Particle {
  Vec3 position;
  Vec3 velocity;
  float age = 0;
  float lifetime = 1;
  float startSize = 0.1f;
  float rotation = 0;        ///< degrees
  float angularSpeed = 0;    ///< degrees per second
};

class ParticleSystem : public Component {
 public:
  ParticleSystem() = default;
  explicit ParticleSystem(const ParticleSettings& s) : settings(s) {}

  ParticleSettings settings;

  /// Starts an emission cycle (bursts fire again) and keeps any live particles; calling it
  /// again while playing starts a new cycle, so every crash gets its own burst.
  void Play();
  /// Moves the object to `position`, turns it to `rotation` (the cone looks along its
  /// forward) and plays.
  void PlayAt(const Vec3& position, const Quat& rotation);
  /// Stops emitting; live particles fade out unless `clear` is set.
  void Stop(bool clear = false);
  void Clear();
  /// Emits `count` particles at once (not counted against a cycle's bursts).
  void Emit(int count);

  /// Emitting, or particles still alive.
  bool isPlaying() const { return emitting || !live.empty(); }
  bool isEmitting() const { return emitting; }
  int particleCount() const { return static_cast<int>(live.size()); }
  /// Particles emitted since the component was created.
  int64_t totalEmitted() const { return emittedTotal; }
  const std::vector<Particle>& particles() const { return live; }
  /// Colour and size of a particle at its age.
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  /// Advances the simulation by `dt` seconds (Update calls it with the frame time).
  void Simulate(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Ready-made effects.
  static ParticleSettings Sparks();
  static ParticleSettings GlassShards();
  static ParticleSettings Smoke();
  static ParticleSettings Dust();

 private:
  float Random01();
  void EmitOne(const Vec3& origin, const Quat& facing);

  std::vector<Particle> live;
  std::vector<bool> burstFired;
  float cycleTime = 0;
  float rateCarry = 0;
  bool emitting = false;
  int64_t emittedTotal = 0;
  uint32_t rng = 0;
};

}  // namespace cc

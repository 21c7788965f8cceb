#pragma once
// Small sound-synthesis kit used to make the game's clips: noise, filters, envelopes and
// loop seams. Internal to the audio module (and its tests).
#include <cstdint>
#include <vector>

namespace cc::synth {

inline constexpr int kRate = 44100;
inline constexpr float kTau = 6.28318530718f;

using Buffer = std::vector<float>;

/// Deterministic noise, so every run of the game makes the same sounds.
class Random {
 public:
  explicit Random(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
  uint32_t Next();
  /// Uniform in 0..1.
  float Uniform();
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
  /// Uniform in −1..1.
  float Noise() { return Uniform() * 2.0f - 1.0f; }

 private:
  uint32_t state;
};

/// Second-order filter (the usual audio cookbook forms).
class Biquad {
 public:
  static Biquad LowPass(float hz, float q = 0.7071f);
  static Biquad HighPass(float hz, float q = 0.7071f);
  static Biquad BandPass(float hz, float q);
  /// Retunes while keeping the state, for sweeps.
  void SetLowPass(float hz, float q = 0.7071f);
  float Process(float x);

 private:
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

/// Samples for `seconds`.
int Samples(float seconds);
/// 0 → 1 over `attack` s, then e^(−(t − attack)/tau).
float AttackDecay(float t, float attack, float tau);
/// Adds `src` into `dst` starting at sample `at` (growing dst when needed), times `gain`.
void Mix(Buffer& dst, const Buffer& src, int at, float gain = 1.0f);
/// Scales so the loudest sample is `peak`.
void Normalize(Buffer& b, float peak);
/// Fades the first and last `seconds` in and out (no click at the ends of a one-shot).
void FadeEdges(Buffer& b, float inSeconds, float outSeconds);
/// Turns a buffer of loopLength + overlap samples into a seamless loop of loopLength:
/// the overlap past the end is cross-faded (equal power) into the start.
void MakeLoop(Buffer& b, int loopLength);
/// Feedback-comb reverb tail, mixed in at `wet`.
void Reverb(Buffer& b, float wet, float seconds);

}  // namespace cc::synth

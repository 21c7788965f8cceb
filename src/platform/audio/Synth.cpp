/*
 * Builds sound clips as mono float buffers at kRate samples a second. Noise from Random or other
 * samples can be shaped one at a time by a Biquad and an AttackDecay envelope. The free functions
 * then work on whole buffers in place: Mix and Reverb can lengthen them, MakeLoop shortens them,
 * and Normalize and FadeEdges keep their length.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace cc::synth {

// The state must never be 0, because these shifts would then return 0 forever. The constructor
// replaces a zero seed, and a nonzero state stays nonzero.
uint32_t Random::Next() {
  // xorshift32: cheap, and the same everywhere.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215/16777216
// and 1 is never returned.
float Random::Uniform() { return static_cast<float>(Next() >> 8) / 16777216.0f; }

namespace {
struct Coeffs {
  float b0, b1, b2, a1, a2;
};
Coeffs Design(int kind, float hz, float q) {
  // Keeps the frequency below half the sample rate: at 44100 the ceiling is 19845 Hz.
  hz = std::clamp(hz, 10.0f, kRate * 0.45f);
  float w = kTau * hz / kRate;
  float cw = std::cos(w), sw = std::sin(w);
  float alpha = sw / (2 * std::max(q, 0.05f));
  float a0 = 1 + alpha;
  Coeffs c{};
  if (kind == 0) {  // low pass
    c.b0 = (1 - cw) / 2, c.b1 = 1 - cw, c.b2 = (1 - cw) / 2;
  } else if (kind == 1) {  // high pass
    c.b0 = (1 + cw) / 2, c.b1 = -(1 + cw), c.b2 = (1 + cw) / 2;
  } else {  // band pass, 0 dB peak
    c.b0 = alpha, c.b1 = 0, c.b2 = -alpha;
  }
  c.a1 = -2 * cw;
  c.a2 = 1 - alpha;
  // Dividing by a0 here lets Process leave it out of its sum.
  c.b0 /= a0, c.b1 /= a0, c.b2 /= a0, c.a1 /= a0, c.a2 /= a0;
  return c;
}
}  // namespace

Biquad Biquad::LowPass(float hz, float q) {
  Biquad f;
  f.SetLowPass(hz, q);
  return f;
}

Biquad Biquad::HighPass(float hz, float q) {
  Biquad f;
  Coeffs c = Design(1, hz, q);
  f.b0 = c.b0, f.b1 = c.b1, f.b2 = c.b2, f.a1 = c.a1, f.a2 = c.a2;
  return f;
}

Biquad Biquad::BandPass(float hz, float q) {
  Biquad f;
  Coeffs c = Design(2, hz, q);
  f.b0 = c.b0, f.b1 = c.b1, f.b2 = c.b2, f.a1 = c.a1, f.a2 = c.a2;
  return f;
}

// Replaces only the coefficients; the past samples in x1, x2, y1 and y2 carry on.
void Biquad::SetLowPass(float hz, float q) {
  Coeffs c = Design(0, hz, q);
  b0 = c.b0, b1 = c.b1, b2 = c.b2, a1 = c.a1, a2 = c.a2;
}

float Biquad::Process(float x) {
  float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  // The older sample must move first, or x1 would be lost before x2 takes it.
  x2 = x1, x1 = x;
  y2 = y1, y1 = y;
  return y;
}

int Samples(float seconds) { return std::max(1, static_cast<int>(std::lround(seconds * kRate))); }

float AttackDecay(float t, float attack, float tau) {
  if (t < 0) return 0;
  // Reached only when attack is above t, hence above 0, so a zero attack never divides by zero.
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

void Mix(Buffer& dst, const Buffer& src, int at, float gain) {
  // A negative start moves the whole of src to 0; its beginning is not cut off.
  if (at < 0) at = 0;
  size_t need = static_cast<size_t>(at) + src.size();
  if (dst.size() < need) dst.resize(need, 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[static_cast<size_t>(at) + i] += src[i] * gain;
}

void Normalize(Buffer& b, float peak) {
  float m = 0;
  for (float s : b) m = std::max(m, std::fabs(s));
  // A silent buffer stays as it is instead of being divided by almost nothing.
  if (m <= 1e-9f) return;
  float k = peak / m;
  for (float& s : b) s *= k;
}

void FadeEdges(Buffer& b, float inSeconds, float outSeconds) {
  int n = static_cast<int>(b.size());
  // Each fade is capped at the buffer length, so in a short clip the two can overlap and both
  // gains apply.
  int fi = std::min(n, static_cast<int>(inSeconds * kRate));
  int fo = std::min(n, static_cast<int>(outSeconds * kRate));
  for (int i = 0; i < fi; ++i) b[static_cast<size_t>(i)] *= static_cast<float>(i) / static_cast<float>(fi);
  for (int i = 0; i < fo; ++i) b[static_cast<size_t>(n - 1 - i)] *= static_cast<float>(i) / static_cast<float>(fo);
}

// With 120 samples and a loopLength of 100, the overlap is 20: b[0] becomes almost entirely
// b[100], the sample that followed b[99], so the wrap continues smoothly. A buffer no longer than
// loopLength is left alone.
void MakeLoop(Buffer& b, int loopLength) {
  int overlap = static_cast<int>(b.size()) - loopLength;
  if (overlap <= 0) return;
  overlap = std::min(overlap, loopLength);
  for (int i = 0; i < overlap; ++i) {
    float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(overlap);
    float fadeIn = std::sin(t * kTau / 4), fadeOut = std::cos(t * kTau / 4);
    size_t k = static_cast<size_t>(i);
    b[k] = b[k] * fadeIn + b[static_cast<size_t>(loopLength) + k] * fadeOut;
  }
  b.resize(static_cast<size_t>(loopLength));
}

void Reverb(Buffer& b, float wet, float seconds) {
  // Four parallel feedback combs at mutually prime delays: a small bright room.
  const int delays[] = {1557, 1617, 1491, 1422};
  const float feedback = 0.78f;
  size_t n = b.size() + static_cast<size_t>(seconds * kRate);
  Buffer dry = b;
  dry.resize(n, 0.0f);
  Buffer out(n, 0.0f);
  for (int d : delays) {
    Buffer line(static_cast<size_t>(d), 0.0f);
    size_t pos = 0;
    float damp = 0;
    for (size_t i = 0; i < n; ++i) {
      // Read before the write below, so y is what went in d samples ago.
      float y = line[pos];
      damp = y * 0.7f + damp * 0.3f;  // high frequencies die first, as in a real room
      // The damping filter passes steady signals at gain 1, so each trip round the loop is scaled
      // by at most 0.78 and the tail dies away.
      line[pos] = dry[i] + damp * feedback;
      pos = (pos + 1) % line.size();
      out[i] += y * 0.25f;
    }
  }
  for (size_t i = 0; i < n; ++i) out[i] = dry[i] + out[i] * wet;
  b = std::move(out);
}

}  // namespace cc::synth

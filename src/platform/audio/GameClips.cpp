// The game's sounds, made from oscillators, filtered noise and envelopes. Loops have a whole
// number of periods in their length (tones) or a cross-faded seam (noise), so they repeat
// without a click. Everything is seeded, so the same clips come out on every run.
#include "platform/audio/GameClips.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Resources.h"
#include "platform/audio/Synth.h"

namespace cc::clips {
namespace {

using namespace cc::synth;

float T(int i) { return static_cast<float>(i) / kRate; }

constexpr float kReverbTailSeconds = 0.2f;  // the ring's reverb tail

// A short, dry UI click: a noise transient over a tuned tick.
Buffer Click() {
  Buffer b(static_cast<size_t>(Samples(0.06f)));
  Random rng(11);
  Biquad hp = Biquad::HighPass(3000);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = T(static_cast<int>(i));
    float transient = hp.Process(rng.Noise()) * AttackDecay(t, 0.0003f, 0.0025f);
    float tick = std::sin(kTau * 2200 * t) * AttackDecay(t, 0.0005f, 0.006f);
    float body = std::sin(kTau * 720 * t) * AttackDecay(t, 0.001f, 0.012f) * 0.6f;
    b[i] = transient * 0.5f + tick + body;
  }
  Normalize(b, 0.7f);
  FadeEdges(b, 0, 0.01f);
  return b;
}

// A bell-like partial stack struck at `start`.
void Bell(Buffer& b, float start, float hz, float gain, float tau) {
  const float partials[][2] = {{1, 1}, {2.0f, 0.45f}, {3.01f, 0.22f}, {4.23f, 0.12f}, {5.4f, 0.06f}};
  for (size_t i = 0; i < b.size(); ++i) {
    float t = T(static_cast<int>(i)) - start;
    if (t < 0) continue;
    float s = 0;
    for (auto& p : partials) s += p[1] * std::sin(kTau * hz * p[0] * t) * AttackDecay(t, 0.002f, tau / p[0]);
    b[i] += s * gain;
  }
}

// The ring pickup: two bright chime notes a fifth apart.
Buffer Ring() {
  Buffer b(static_cast<size_t>(Samples(1.0f)), 0.0f);
  Bell(b, 0.0f, 1318.5f, 0.8f, 0.5f);
  Bell(b, 0.075f, 1975.5f, 0.7f, 0.6f);
  Reverb(b, 0.25f, kReverbTailSeconds);
  Normalize(b, 0.8f);
  FadeEdges(b, 0, 0.05f);
  return b;
}

// A woodblock-like knock: resonant filtered noise and a tuned ping.
void Knock(Buffer& b, float start, float hz, float gain, uint32_t seed) {
  Random rng(seed);
  Biquad bp = Biquad::BandPass(hz * 1.2f, 6);
  int from = static_cast<int>(start * kRate);
  for (int i = from; i < from + Samples(0.08f) && i < static_cast<int>(b.size()); ++i) {
    float t = T(i - from);
    float noise = bp.Process(rng.Noise()) * AttackDecay(t, 0.0004f, 0.004f) * 3.0f;
    float ping = std::sin(kTau * hz * t) * AttackDecay(t, 0.0006f, 0.009f);
    b[static_cast<size_t>(i)] += (noise + ping) * gain;
  }
}

// One second: tick, then tock half a second later.
Buffer ClockTicking() {
  Buffer b(static_cast<size_t>(kRate), 0.0f);
  Knock(b, 0.0f, 2600, 1.0f, 21);
  Knock(b, 0.5f, 1900, 0.8f, 22);
  Normalize(b, 0.6f);
  return b;
}

struct CrashStyle {
  uint32_t seed;
  float seconds;
  float thumpHz;    // start pitch of the body thump
  float crunchHz;   // starting brightness of the crunch
  float ringScale;  // pitch of the metal ring
  int debris;       // rattling bits after the hit
};

// A car hitting something: a falling thump, a crunch of filtered noise closing down, metal
// ringing and bits rattling after.
Buffer Crash(const CrashStyle& s) {
  Buffer b(static_cast<size_t>(Samples(s.seconds)), 0.0f);
  Random rng(s.seed);
  Biquad crunch = Biquad::LowPass(s.crunchHz, 0.9f);
  Biquad rumble = Biquad::LowPass(180);
  float phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = T(static_cast<int>(i));
    float hz = 40 + (s.thumpHz - 40) * std::exp(-t / 0.08f);
    phase += kTau * hz / kRate;
    float thump = std::sin(phase) * AttackDecay(t, 0.002f, 0.13f);
    crunch.SetLowPass(500 + (s.crunchHz - 500) * std::exp(-t / 0.15f), 0.9f);
    float noise = rng.Noise();
    float grit = crunch.Process(noise) * AttackDecay(t, 0.001f, 0.2f);
    float low = rumble.Process(noise) * AttackDecay(t, 0.003f, 0.35f) * 2.5f;
    float metal = 0;
    const float ring[][2] = {{410, 0.5f}, {1130, 0.3f}, {1707, 0.2f}, {2530, 0.12f}};
    for (auto& r : ring) metal += r[1] * std::sin(kTau * r[0] * s.ringScale * t);
    metal *= AttackDecay(t, 0.004f, 0.28f) * 0.35f;
    b[i] = thump * 0.55f + grit * 1.6f + low * 0.35f + metal * 1.3f;
  }
  // Debris: small resonant pings, thinning out.
  for (int k = 0; k < s.debris; ++k) {
    float at = 0.05f + std::pow(rng.Uniform(), 1.8f) * (s.seconds - 0.25f);
    float hz = rng.Range(700, 3600);
    float tau = rng.Range(0.008f, 0.04f);
    float gain = rng.Range(0.1f, 0.35f) * std::exp(-at / (s.seconds * 0.5f));
    Biquad bp = Biquad::BandPass(hz, 8);
    int from = static_cast<int>(at * kRate);
    for (int i = from; i < from + Samples(tau * 6) && i < static_cast<int>(b.size()); ++i) {
      float t = T(i - from);
      b[static_cast<size_t>(i)] += (std::sin(kTau * hz * t) + bp.Process(rng.Noise()) * 2) * AttackDecay(t, 0.0005f, tau) * gain;
    }
  }
  Normalize(b, 0.95f);
  FadeEdges(b, 0, 0.08f);
  return b;
}

// The motor at idle: a firing pulse of 50 Hz with its harmonics shaped by an exhaust
// resonance, a half-order rumble and gritty noise riding on each firing. 1 s holds whole
// periods of every part, so the loop is seamless; raising the pitch raises the revs.
Buffer EngineLoop() {
  const int n = kRate;
  const float f0 = 50;
  Buffer b(static_cast<size_t>(n + Samples(0.05f)), 0.0f);
  Random rng(31);
  float phases[16];
  for (float& p : phases) p = rng.Range(0, kTau);
  Biquad grit = Biquad::BandPass(1100, 1.2f);
  Biquad tone = Biquad::LowPass(3200);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = T(static_cast<int>(i));
    float s = 0.35f * std::sin(kTau * f0 * 0.5f * t + phases[0]);  // one cylinder a little weaker
    for (int k = 1; k <= 14; ++k) {
      float hz = f0 * static_cast<float>(k);
      float resonance = 1.0f + 1.4f * std::exp(-std::pow((hz - 420) / 160, 2.0f));
      s += resonance / std::pow(static_cast<float>(k), 0.9f) * std::sin(kTau * hz * t + phases[k]);
    }
    // Each firing pushes a burst of noise: the modulation repeats at the firing rate.
    float firing = 0.5f + 0.5f * std::cos(kTau * f0 * t);
    float noise = grit.Process(rng.Noise()) * (0.3f + firing * firing * 1.4f);
    b[i] = tone.Process(s * 0.3f + noise * 0.5f);
  }
  MakeLoop(b, n);
  Normalize(b, 0.8f);
  return b;
}

// Tyres sliding: two squealing tones with vibrato over hissing rubber noise.
Buffer TyreScreech() {
  const int n = kRate;
  Buffer b(static_cast<size_t>(n + Samples(0.08f)), 0.0f);
  Random rng(41);
  Biquad hiss = Biquad::BandPass(2600, 1.4f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = T(static_cast<int>(i));
    // Phase written in closed form so whole numbers of cycles fit the second exactly.
    float p1 = kTau * 950 * t + (45.0f / 6) * std::sin(kTau * 6 * t);
    float p2 = kTau * 1300 * t + (60.0f / 4) * std::sin(kTau * 4 * t + 1.0f);
    float squeal = std::sin(p1) + 0.4f * std::sin(2 * p1) + 0.15f * std::sin(3 * p1) + 0.6f * std::sin(p2) +
                   0.2f * std::sin(2 * p2);
    float flutter = 0.8f + 0.2f * std::sin(kTau * 9 * t);
    b[i] = squeal * flutter * 0.35f + hiss.Process(rng.Noise()) * 0.9f;
  }
  MakeLoop(b, n);
  Normalize(b, 0.75f);
  return b;
}

// Wheels rolling on tarmac: a low rumble with a little road texture.
Buffer WheelRoll() {
  const int n = kRate;
  Buffer b(static_cast<size_t>(n + Samples(0.1f)), 0.0f);
  Random rng(51);
  Biquad low = Biquad::LowPass(260, 0.8f);
  Biquad texture = Biquad::BandPass(850, 2);
  float brown = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    float w = rng.Noise();
    brown = brown * 0.995f + w * 0.05f;
    b[i] = low.Process(brown) * 3 + texture.Process(w) * 0.12f;
  }
  MakeLoop(b, n);
  Normalize(b, 0.6f);
  return b;
}

// Glass giving way: a sharp crack, then shards tinkling down, thinning out.
Buffer GlassBreak() {
  const float seconds = 1.4f;
  Buffer b(static_cast<size_t>(Samples(seconds)), 0.0f);
  Random rng(61);
  Biquad hp = Biquad::HighPass(2200);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = T(static_cast<int>(i));
    b[i] = hp.Process(rng.Noise()) * AttackDecay(t, 0.0005f, 0.035f) * 1.2f;
  }
  for (int k = 0; k < 110; ++k) {
    float at = 0.01f + std::pow(rng.Uniform(), 2.2f) * (seconds - 0.2f);
    float hz = rng.Range(2500, 9000);
    float tau = rng.Range(0.012f, 0.06f);
    float gain = rng.Range(0.1f, 0.5f) * std::exp(-at / 0.5f);
    float second = rng.Range(1.3f, 2.7f);
    int from = static_cast<int>(at * kRate);
    for (int i = from; i < from + Samples(tau * 6) && i < static_cast<int>(b.size()); ++i) {
      float t = T(i - from);
      float s = std::sin(kTau * hz * t) + 0.4f * std::sin(kTau * hz * second * t);
      b[static_cast<size_t>(i)] += s * AttackDecay(t, 0.0003f, tau) * gain;
    }
  }
  Reverb(b, 0.15f, 0.15f);
  Normalize(b, 0.9f);
  FadeEdges(b, 0, 0.1f);
  return b;
}

// Boost: a jet roar of band-passed noise over a low rumble and a throbbing tone.
Buffer Boost() {
  const int n = kRate;
  Buffer b(static_cast<size_t>(n + Samples(0.1f)), 0.0f);
  Random rng(71);
  Biquad roar = Biquad::BandPass(900, 0.7f);
  Biquad air = Biquad::HighPass(4500);
  Biquad low = Biquad::LowPass(140);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = T(static_cast<int>(i));
    float w = rng.Noise();
    float flutter = 0.9f + 0.1f * std::sin(kTau * 7 * t);
    float tone = std::sin(kTau * 180 * t + 2.0f * std::sin(kTau * 3 * t)) * 0.15f;
    b[i] = (roar.Process(w) * 1.4f + air.Process(w) * 0.15f + low.Process(w) * 1.5f + tone) * flutter;
  }
  MakeLoop(b, n);
  Normalize(b, 0.75f);
  return b;
}

// A soft square wave (odd harmonics).
float Square(float phase) {
  return std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5 + std::sin(7 * phase) / 7;
}

// A car alarm: two tones switching five times a second. Two seconds hold whole cycles of
// both tones, and the phase runs on across each switch, so neither the switch nor the loop
// clicks.
Buffer Alarm() {
  const int n = 2 * kRate;
  Buffer b(static_cast<size_t>(n), 0.0f);
  double phase = 0;
  const int half = kRate / 10;  // 4410 samples per tone
  for (int i = 0; i < n; ++i) {
    b[static_cast<size_t>(i)] = Square(static_cast<float>(phase));
    double hz = (i / half) % 2 == 0 ? 1300.0 : 800.0;
    phase = std::fmod(phase + 6.283185307179586 * hz / kRate, 6.283185307179586);
  }
  Normalize(b, 0.6f);
  return b;
}

// A police siren wailing up and down over four seconds.
Buffer Siren() {
  const int n = 4 * kRate;
  Buffer b(static_cast<size_t>(n), 0.0f);
  const float f0 = 950, depth = 450, rate = 0.25f;
  for (int i = 0; i < n; ++i) {
    float t = T(i);
    float phase = kTau * f0 * t - (depth / rate) * std::cos(kTau * rate * t);
    b[static_cast<size_t>(i)] = std::sin(phase) + 0.3f * std::sin(2 * phase) + 0.12f * std::sin(3 * phase);
  }
  Normalize(b, 0.65f);
  return b;
}

// A note with a plucked-brass colour: harmonics falling off, quick attack, long release.
void Note(Buffer& b, float start, float hz, float length, float gain, float release) {
  for (size_t i = 0; i < b.size(); ++i) {
    float t = T(static_cast<int>(i)) - start;
    if (t < 0) continue;
    float env = t < 0.008f ? t / 0.008f : 0.6f + 0.4f * std::exp(-(t - 0.008f) / 0.12f);
    if (t > length) env *= std::exp(-(t - length) / release);
    if (env < 1e-4f && t > length) break;
    float vib = 1.0f + 0.003f * std::sin(kTau * 5.5f * t) * std::min(1.0f, t / 0.3f);
    float s = 0;
    for (int k = 1; k <= 6; ++k) s += std::sin(kTau * hz * vib * static_cast<float>(k) * t) / static_cast<float>(k * k);
    b[i] += s * env * gain;
  }
}

// Level complete: a rising arpeggio into a bright major chord.
Buffer LevelComplete() {
  Buffer b(static_cast<size_t>(Samples(2.4f)), 0.0f);
  const float arpeggio[] = {523.25f, 659.25f, 783.99f, 1046.5f};
  for (int k = 0; k < 4; ++k) Note(b, 0.12f * static_cast<float>(k), arpeggio[k], 0.1f, 0.5f, 0.15f);
  for (float hz : {1046.5f, 1318.5f, 1568.0f, 523.25f}) Note(b, 0.52f, hz, 0.9f, 0.35f, 0.45f);
  Reverb(b, 0.3f, 0.0f);
  Normalize(b, 0.8f);
  FadeEdges(b, 0, 0.2f);
  return b;
}

// Registers a clip made on first use; `seconds` is its exact length.
void Register(const char* name, float seconds, std::function<Buffer()> make) {
  int count = static_cast<int>(std::lround(static_cast<double>(seconds) * kRate));
  RegisterClip(std::make_shared<AudioClip>(name, kRate, count, std::move(make)));
}

// Lengths in seconds, matching what each maker produces (a test checks they agree).
constexpr float kReverbTail = kReverbTailSeconds;

}  // namespace

void RegisterGameClips() {
  static bool done = false;
  if (done) return;
  done = true;
  Register(kClick, 0.06f, Click);
  Register(kRing, 1.0f + kReverbTail, Ring);
  Register(kClockTicking, 1.0f, ClockTicking);
  static const CrashStyle crashes[] = {
      {101, 0.9f, 120, 5000, 1.0f, 14},  // a solid hit
      {102, 1.2f, 95, 3500, 0.8f, 24},   // heavy, with a lot of rattle
      {103, 0.7f, 150, 7000, 1.25f, 8},  // a sharp knock
      {104, 1.4f, 80, 4200, 0.9f, 32},   // a big smash
  };
  for (size_t i = 0; i < std::size(crashes); ++i) {
    const CrashStyle& style = crashes[i];
    Register(kCrash[i], style.seconds, [&style] { return Crash(style); });
  }
  Register(kEngineLoop, 1.0f, EngineLoop);
  Register(kTyreScreech, 1.0f, TyreScreech);
  Register(kWheelRoll, 1.0f, WheelRoll);
  Register(kGlassBreak, 1.4f + 0.15f, GlassBreak);
  Register(kBoost, 1.0f, Boost);
  Register(kAlarm, 2.0f, Alarm);
  Register(kSiren, 4.0f, Siren);
  Register(kLevelComplete, 2.4f, LevelComplete);

  // With a sound device the clips are made now, so the first crash does not stall a frame.
  AudioSystem* audio = AudioSystem::Current();
  if (audio && std::string(audio->BackendName()) != "silent") {
    for (const char* name : {kClick, kRing, kClockTicking, kEngineLoop, kTyreScreech, kWheelRoll, kGlassBreak, kBoost,
                             kAlarm, kSiren, kLevelComplete})
      if (auto clip = Resources::Load<AudioClip>(name)) clip->samples();
    for (const char* name : kCrash)
      if (auto clip = Resources::Load<AudioClip>(name)) clip->samples();
  }
}

}  // namespace cc::clips

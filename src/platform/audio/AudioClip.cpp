/*
 * Holds mono samples either given up front or made by a function on first read. Both paths end in
 * Sanitise, so readers get finite values within -1..1. The sample count is fixed at construction,
 * which lets length() answer before any synthesis. ToInt16 reads through samples() and therefore
 * triggers the making too.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace cc {

namespace {
// The finite check comes first because clamp lets NaN through; NaN and infinities become silence.
void Sanitise(std::vector<float>& data) {
  for (float& s : data) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
}
}  // namespace

// Members initialise in the order the class declares them, so `count` must stay declared before
// `data`: it reads samples.size() before the vector is moved away.
AudioClip::AudioClip(std::string clipName, int sampleRate, std::vector<float> samples)
    : name(std::move(clipName)),
      rate(sampleRate > 0 ? sampleRate : 44100),
      count(static_cast<int>(samples.size())),
      data(std::move(samples)) {
  Sanitise(data);
}

AudioClip::AudioClip(std::string clipName, int sampleRate, int sampleCount, std::function<std::vector<float>()> maker)
    : name(std::move(clipName)),
      rate(sampleRate > 0 ? sampleRate : 44100),
      count(std::max(0, sampleCount)),
      make(std::move(maker)) {}

const std::vector<float>& AudioClip::samples() const {
  if (make) {
    auto maker = std::move(make);
    // A moved-from std::function has no guaranteed state. Clearing it makes ready() true and keeps
    // the maker from running twice.
    make = nullptr;
    data = maker();
    // The promised count wins, since length() may already have been used. A clip declared with 100
    // samples whose maker returns 90 gets ten zeros.
    if (static_cast<int>(data.size()) != count) {
      Log::Error("The audio clip {} made {} samples instead of {}", name, data.size(), count);
      data.resize(static_cast<size_t>(count), 0.0f);
    }
    Sanitise(data);
  }
  return data;
}

std::vector<int16_t> AudioClip::ToInt16() const {
  const std::vector<float>& d = samples();
  std::vector<int16_t> out(d.size());
  // Scaling by 32767 keeps 1.0 inside the 16-bit range. FromInt16 divides by 32768 so that -32768
  // maps to exactly -1; a round trip can thus lose a step, as 32767 comes back as 32766.
  for (size_t i = 0; i < d.size(); ++i) out[i] = static_cast<int16_t>(std::lround(d[i] * 32767.0f));
  return out;
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, int sampleRate, const std::vector<int16_t>& samples) {
  std::vector<float> f(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) f[i] = static_cast<float>(samples[i]) / 32768.0f;
  return std::make_shared<AudioClip>(std::move(name), sampleRate, std::move(f));
}

void RegisterClip(std::shared_ptr<AudioClip> clip) {
  if (!clip) return;
  // The name is copied out first because `clip` is moved from in the same call that needs it.
  std::string name = clip->name;
  Resources::RegisterAsset(name, std::move(clip));
}

std::shared_ptr<AudioClip> LoadClip(const std::string& name) {
  auto clip = Resources::Load<AudioClip>(name);
  if (!clip) Log::Error("The audio clip {} could not be loaded", name);
  return clip;
}

}  // namespace cc

#pragma once
// A sound: mono PCM samples at a sample rate. Clips are shared assets, registered by name
// with Resources::RegisterAsset(name, std::shared_ptr<AudioClip>) and loaded with
// Resources::Load<AudioClip>(name).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cc {

class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);
  /// A clip whose samples are made by `make` the first time anything reads them: silent
  /// runs, which only need lengths, never pay for synthesis. `make` should return
  /// `sampleCount` samples (others are cut or padded with silence, and an error is logged).
  AudioClip(std::string name, int sampleRate, int sampleCount, std::function<std::vector<float>()> make);

  std::string name;
  /// Samples per second.
  int frequency() const { return rate; }
  int samplesCount() const { return count; }
  /// Seconds.
  float length() const { return rate > 0 ? static_cast<float>(count) / static_cast<float>(rate) : 0.0f; }
  /// Mono samples in −1..1 (made now if they are made on demand). Main thread only.
  const std::vector<float>& samples() const;
  /// The samples as 16-bit integers (what sound devices take).
  std::vector<int16_t> ToInt16() const;
  /// False while an on-demand clip has not been made yet.
  bool ready() const { return !make; }

  /// A clip from 16-bit samples.
  static std::shared_ptr<AudioClip> FromInt16(std::string name, int sampleRate,
                                              const std::vector<int16_t>& samples);

 private:
  int rate;
  int count;
  mutable std::vector<float> data;
  mutable std::function<std::vector<float>()> make;
};

/// Registers `clip` as the asset named clip->name.
void RegisterClip(std::shared_ptr<AudioClip> clip);
/// The clip asset `name`, or null (with an error line) when none is registered.
[[nodiscard]] std::shared_ptr<AudioClip> LoadClip(const std::string& name);

}  // namespace cc

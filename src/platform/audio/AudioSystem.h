#pragma once
// Runs every audio source in the frame's audio phase (after LateUpdate): advances playback
// in unscaled time, ends finished one-shots, follows the listener, computes distance
// attenuation and doppler velocities, and hands the voices to the backend.
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace cc {

class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;

  static AudioSystem* Current();

  void LateFrame() override;

  const char* BackendName() const { return backend->Name(); }
  float listenerVolume = 1.0f;
  bool paused = false;
  /// Factor on every voice's pitch and playback rate: below 1 the whole mix slows down
  /// with the game (slow motion).
  float pitchScale = 1.0f;
  /// Speed of sound for the doppler shift, metres per second.
  float speedOfSound = 343.3f;

  /// The voices handed to the backend in the last frame (tests read gains here).
  const std::vector<AudioVoiceState>& LastVoices() const { return voiceStates; }
  const AudioListenerState& LastListener() const { return listenerState; }
  /// Gain of a 3D source at `distance` metres (1 at or inside minDistance).
  static float Attenuation(const AudioSource& source, float distance);

 private:
  std::unique_ptr<AudioBackend> backend;
  std::vector<AudioVoiceState> voiceStates;
  // Kept between frames so the audio phase allocates nothing once warmed up.
  std::vector<AudioSource*> sources;
  std::vector<Ref<GameObject>> finished;
  AudioListenerState listenerState;
  Vec3 lastListenerPosition{0, 0, 0};
  bool hasListenerPosition = false;
};

/// Installs audio that keeps every source's state and makes no sound (tests, --headless).
AudioSystem* InstallSilentAudio();
/// Installs audio on OpenAL Soft. Without a sound device it installs silent audio and logs
/// one line; the game runs on. (With no sound card set ALSOFT_DRIVERS=null.)
AudioSystem* InstallOpenAlAudio();

}  // namespace cc

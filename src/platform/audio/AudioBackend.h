#pragma once
// What the audio system tells a sound device each frame: every sounding voice with its
// final gain (volume, mute and distance attenuation already applied), pitch and place, and
// the listener. The system keeps the authoritative state (playing, time, loop), so a
// silent run and a run with a sound card agree on which sounds are playing.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/math/Math.h"

namespace cc {

struct AudioVoiceState {
  uint64_t id = 0;
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  bool paused = false;
  /// Set in the frame the voice started: the device starts it at `offset` seconds.
  bool started = false;
  double offset = 0;
  /// Final gain before the listener's volume, 0..1.
  float gain = 1;
  float pitch = 1;
  bool spatial = false;
  Vec3 position{0, 0, 0};
  /// Velocity for the doppler shift (already scaled by the source's doppler level).
  Vec3 velocity{0, 0, 0};
};

struct AudioListenerState {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 velocity{0, 0, 0};
  float volume = 1;
  bool paused = false;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Called once per frame after the game's LateUpdate with every live voice; voices not
  /// in the list have ended and must be silenced.
  virtual void Sync(const std::vector<AudioVoiceState>& voices, const AudioListenerState& listener) = 0;
  virtual const char* Name() const = 0;
};

}  // namespace cc

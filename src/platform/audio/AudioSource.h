#pragma once
// A sound emitter on an object: one clip that plays, loops and stops, plus any number of
// overlapping one-shots. Sounds run in real (unscaled) time: they keep playing while the
// game is paused at time scale 0 (a pause panel's click is heard) and are not slowed by
// slow motion; a clip of length L at pitch p plays for L / p real seconds.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cc {

enum class AudioRolloffMode {
  /// gain = minDistance / distance, distance clamped to minDistance..maxDistance.
  Logarithmic,
  /// gain falls linearly from 1 at minDistance to 0 at maxDistance.
  Linear,
};

class AudioSource : public Component {
 public:
  AudioSource() = default;
  /// A copy has the original's settings and starts silent: it plays when its own Play (or
  /// playOnAwake) says so.
  AudioSource(const AudioSource& other);

  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  /// 0..1.
  float volume = 1.0f;
  /// Playback speed and pitch; 1 normal, 2 an octave up. Kept above zero.
  float pitch = 1.0f;
  /// Silent but still playing (time runs on).
  bool mute = false;
  /// Plays `clip` when the source is enabled (off by default: templates start sounds
  /// explicitly).
  bool playOnAwake = false;
  /// 0: heard the same everywhere (UI, the player's own car); 1: positioned in the world,
  /// attenuated by distance and shifted by the doppler effect. Values from 0.5 count as 3D.
  float spatialBlend = 0.0f;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  /// 0 switches the doppler shift off for this source; 1 is natural.
  float dopplerLevel = 1.0f;

  /// Starts `clip` from the beginning (restarts it when playing).
  void Play();
  /// Stops the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  /// Plays `oneShot` once over whatever plays, at volume × volumeScale.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
  /// The clip or a one-shot is playing (paused counts as not playing).
  bool isPlaying() const;
  /// Playback position of the clip, seconds.
  float time() const;
  void SetTime(float seconds);
  /// Voices sounding now: the clip (if playing) and the one-shots.
  int VoiceCount() const;

  /// Plays `clip` once at `position` from an object "One shot audio" (fully 3D) that is
  /// switched off when the sound ends and kept for the next one-shot, so a sound played
  /// during the game builds no object. Returns its source, or null without a clip or
  /// without an installed audio system.
  static AudioSource* PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vec3& position,
                                      float volume = 1.0f);
  /// Makes sure `count` switched-off one-shot objects wait in the active scene, so the
  /// first sounds of a level build nothing either. Call it while the scene loads.
  static void PrepareOneShots(int count);
  /// Fills `out` with every source on an active object that is enabled, in creation order.
  /// The caller keeps `out` between frames, so a frame allocates nothing.
  static void EnabledSources(std::vector<AudioSource*>& out);

  void OnEnable() override;
  void OnDisable() override;

  // Used by the audio system.
  struct Voice {
    uint64_t id = 0;
    std::shared_ptr<AudioClip> clip;
    double position = 0;  // seconds into the clip
    float volumeScale = 1;
    bool loop = false;
    bool paused = false;
    bool fresh = true;  // started (or moved) since the audio phase last ran
  };
  std::vector<Voice>& voices() { return active; }
  const std::vector<Voice>& voices() const { return active; }
  bool destroyWhenDone = false;
  /// World velocity for the doppler effect, metres per second (estimated by the system).
  Vec3 velocity{0, 0, 0};
  Vec3 lastPosition{0, 0, 0};
  bool hasLastPosition = false;

 private:
  void Register();
  std::vector<Voice> active;  // [0] is the clip's voice when `hasMain`
  bool hasMain = false;
  bool registered = false;
  bool pooledOneShot = false;  // a PlayClipAtPoint object, returned to the pool when done
  /// Hands a finished one-shot object back to the pool (switches it off).
  static void ReturnOneShot(AudioSource& source);
  friend class AudioSystem;
};

}  // namespace cc

#pragma once
// The ears of the game: sounds are heard from the object that carries the listener (the
// main camera). The master volume is global: 0 mutes the whole game.
#include "platform/core/Component.h"

namespace cc {

class AudioListener : public Component {
 public:
  /// Master volume 0..1 (the settings' sound switch sets 0 or 1).
  static void SetVolume(float volume);
  static float volume();
  /// Pauses every sound (time stops for them too).
  static void SetPause(bool paused);
  static bool pause();

  /// The listener sounds are heard from: the most recently enabled one that is enabled
  /// on an active object (the camera of the scene just loaded), or null.
  static AudioListener* Current();

  void OnEnable() override;
};

}  // namespace cc

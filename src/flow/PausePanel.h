#pragma once
// The pause panel the driving input opens: resume, restart and home. It sets the global time
// scale back to 1 before it resumes or leaves.
#include "platform/core/Component.h"

class PausePanel : public cc::Component {
 public:
  void Start() override;

  void Resume();
  /// Reloads the level and counts the restart ("LevelRestarted", an achievement counter).
  void Restart();
  void Home();
  /// Listener volume from the "Sound" setting.
  void soundStatus();
};

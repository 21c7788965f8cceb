#pragma once
// Scene 1, the welcome level of the first launch: a short free drive round a ring road with
// ramps and crate stacks, against a 60-second countdown that starts from the welcome popup.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

namespace content {

/// Builds the welcome level in the scene being built.
void BuildWelcomeLevelScene();

namespace welcome {

/// Time limit of the welcome drive, seconds.
inline constexpr float kTimeLimit = 60;
/// Radius of the ring road's centre line, metres.
inline constexpr float kRoadRadius = 70;

/// The scripted player's driver for the welcome level: it drives round the ring road with
/// the HUD's own buttons, pressed and released through the UI's event system as a thumb
/// would (it never sets the car's inputs itself).
class WelcomeAutopilot : public cc::Component {
 public:
  /// Speed it keeps, m/s.
  float cruiseSpeed = 17;
  void Update() override;
  void OnDisable() override;

 private:
  /// A finger on one of the HUD buttons: whether it is down, and where it went down.
  struct Thumb {
    bool held = false;
    cc::Vec2 at;
  };
  /// Holds or lets go of the HUD button `name` with the finger `finger`. A finger lets go
  /// where it pressed, as a thumb lifts off the screen, even when a popup has opened over
  /// the button meanwhile.
  void Hold(const char* name, int finger, Thumb& thumb, bool hold);
  Thumb accel, left, right;
};

}  // namespace welcome
}  // namespace content

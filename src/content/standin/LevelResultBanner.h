#pragma once
// Tells the player how the level ended: on the HUD canvas it takes the level controller's
// "LevelComplete" and "GameOver" messages, shows a banner over the HUD, and writes the
// level's "result:" line (level, complete or failed, game time, coins paid). Under the
// autopilot the run then ends.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace content::standin {

class LevelResultBanner : public cc::Component {
 public:
  cc::Ref<cc::GameObject> banner;
  cc::Ref<cc::ui::Text> caption, detail;
  /// The in-level HUD, hidden behind the banner.
  cc::Ref<cc::GameObject> hud;

  void Awake() override;
  void Start() override;

  /// Shows the banner and writes the result line once per level.
  void Report(bool complete);
  bool reported() const { return done; }

 private:
  double startTime = 0;
  int startCoins = 0;
  bool done = false;
};

}  // namespace content::standin

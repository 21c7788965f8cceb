#pragma once
// Until the game's own menus and level-end popups exist, the back key (Escape, the phone's
// back button, a controller's Start) leaves any level or mode for the main menu, so a
// player is never stuck. Lives on a persistent object made at launch.
#include "platform/core/Component.h"

namespace content {

class StandInNavigation : public cc::Component {
 public:
  void Update() override;
};

/// Loads the main menu directly, as the home buttons do.
void GoToMainMenu();

}  // namespace content

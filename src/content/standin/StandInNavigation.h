#pragma once
// Until the game's own menus exist, the back key (Escape, the phone's back button, a
// controller's Start) leaves the scenes without a pause panel of their own for the main
// menu, so a player is never stuck. The welcome level, the park and the career levels pause
// instead.
// Lives on a persistent object made at launch.
#include "platform/core/Component.h"

namespace content::standin {

class StandInNavigation : public cc::Component {
 public:
  void Update() override;
};

/// The button back to the main menu of a scene whose content is not built yet.
inline constexpr const char* kGoToMainMenuButton = "Go To Main Menu";

/// Loads the main menu directly, as the home buttons do.
void GoToMainMenu();

}  // namespace content::standin

#pragma once
// Until the game's own menus and level-end popups exist, the back key (Escape, the phone's
// back button, a controller's Start) leaves any level or mode for the main menu, so a
// player is never stuck. Lives on a persistent object made at launch.
#include "platform/core/Component.h"

namespace content::standin {

class StandInNavigation : public cc::Component {
 public:
  void Update() override;
};

/// A scene whose content is not built yet: a camera, a caption and the button below.
void BuildPlaceholderScene(int buildIndex, const char* title);
/// The placeholder scenes' button back to the main menu.
inline constexpr const char* kGoToMainMenuButton = "Go To Main Menu";

/// Loads the main menu directly, as the home buttons do.
void GoToMainMenu();

}  // namespace content::standin

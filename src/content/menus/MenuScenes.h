#pragma once
#include "flow/Tags.h"
// The front end's scenes: the main menu with its garage stage (scene 2) and the level
// selection (scene 3), the settings panel template they and the levels share, and the
// scripted player's menu tour.
namespace cc {
class Transform;
namespace ui {
class Canvas;
}
}  // namespace cc

namespace content::menu {

void BuildMainMenuScene();
void BuildLevelSelectionScene();
/// Registers the settings panel template (flow::names::kSettingPanelPrefab), the garage's
/// templates and the menu sprites. Idempotent.
void RegisterMenuContent();
/// Builds the settings panel under `parent` (hidden); `inMainMenu` shows the currencies.
cc::Transform* BuildSettingPanel(cc::Transform* parent, bool inMainMenu);
/// Makes a screen canvas fit phones held either way: it matches the height on a landscape
/// screen and the width on a portrait one.
void FitCanvas(cc::ui::Canvas& canvas);

}  // namespace content::menu

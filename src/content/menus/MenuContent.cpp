// The settings panel template shared by the menu and the levels, and the front end's
// registrations.
#include "content/menus/GarageContent.h"
#include "content/menus/MenuArt.h"
#include "content/menus/MenuScenes.h"
#include "content/replay/ReplayContent.h"
#include "flow/Tags.h"
#include "menus/SettingPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"

namespace content::menu {

using namespace cc;

void FitCanvas(ui::Canvas& canvas) {
  // 0 follows the width and 1 the height: a 1080 by 1920 screen gives 0, a 1920 by 1080 one gives
  // 1. Equal sides fail the test and count as landscape.
  canvas.matchWidthOrHeight = Screen::width() < Screen::height() ? 0.0f : 1.0f;
}

// Builds the widgets first, then hands them to a SettingPanel component, wires the presses and
// hides the result. The returned transform is the inactive panel's own, so the caller has to
// activate that object to show it.
Transform* BuildSettingPanel(Transform* parent, bool inMainMenu) {
  ui::Image* panel = Panel("Settings Panel", parent, {640, 470}, {0, -10}, Color(0.07f, 0.08f, 0.12f, 0.98f));
  Transform* p = &panel->transform();
  Label("Settings Caption", p, "Settings", {500, 60}, {0, 190}, 44);
  struct Row {
    const char* caption;
    const char* icon;
    const char* on;
    const char* off;
    float y;
  };
  // The order of the rows is fixed: the wiring below reads pairs[0] as sound, pairs[1] as shadows
  // and pairs[2] as quality, with the left button at [0] and the right one at [1]. Reordering the
  // rows alone would connect buttons to the wrong setting.
  const Row rows[3] = {{"Sound", sprites::kSpeaker, "On", "Off", 100},
                       {"Shadows", sprites::kShadow, "On", "Off", 10},
                       {"Quality", sprites::kGear, "High", "Low", -80}};
  ui::Button* pairs[3][2] = {};
  for (int i = 0; i < 3; ++i) {
    Icon(std::string(rows[i].caption) + " Icon", p, rows[i].icon, {44, 44}, {-260, rows[i].y});
    Label(std::string(rows[i].caption) + " Caption", p, rows[i].caption, {180, 50}, {-140, rows[i].y}, 28, palette::kText,
          ui::TextAnchor::MiddleLeft);
    pairs[i][0] = MenuButton(std::string(rows[i].caption) + " " + rows[i].on, p, rows[i].on, {150, 64}, {70, rows[i].y},
                             Color::White(), nullptr, 26);
    pairs[i][1] = MenuButton(std::string(rows[i].caption) + " " + rows[i].off, p, rows[i].off, {150, 64}, {230, rows[i].y},
                             Color::White(), nullptr, 26);
  }
  ui::Button* close = MenuButton("Settings Close", p, "Done", {220, 64}, {0, -185}, palette::kGreen, sprites::kTick, 26);
  // Both stay null in a level, where no currencies are drawn, and are passed on to the component
  // as null.
  ui::Text* coins = nullptr;
  ui::Text* gems = nullptr;
  if (inMainMenu) {
    Icon("Settings Coin", p, sprites::kCoin, {30, 30}, {-280, 190});
    coins = Label("Settings Coins", p, "0", {120, 40}, {-200, 190}, 24, palette::kGold, ui::TextAnchor::MiddleLeft);
    Icon("Settings Gem", p, sprites::kGem, {30, 30}, {180, 190});
    gems = Label("Settings Gems", p, "0", {100, 40}, {250, 190}, 24, Color(0.5f, 0.9f, 1, 1), ui::TextAnchor::MiddleLeft);
  }
  // The component sits on the panel object itself, which is why Done can hide the whole panel
  // through the component's gameObject().
  auto* settings = panel->gameObject().AddComponent<SettingPanel>();
  settings->isMainMenu = inMainMenu;
  settings->onImage_ = sprites::kToggleOn;
  settings->offImage_ = sprites::kToggleOff;
  settings->soundON = pairs[0][0];
  settings->soundOFF = pairs[0][1];
  settings->shadowOn = pairs[1][0];
  settings->shadowOff = pairs[1][1];
  settings->highSetting = pairs[2][0];
  settings->lowSetting = pairs[2][1];
  settings->coinText = coins;
  settings->gemText = gems;
  // The handlers capture this reference instead of the raw pointer and test it on each press, so a
  // press that comes after the component is gone does nothing.
  Ref<SettingPanel> ref(settings);
  pairs[0][0]->onClick.AddListener([ref] { if (ref) ref->Sound(false); });
  pairs[0][1]->onClick.AddListener([ref] { if (ref) ref->Sound(true); });
  pairs[1][0]->onClick.AddListener([ref] { if (ref) ref->ShadowChangeOn(); });
  pairs[1][1]->onClick.AddListener([ref] { if (ref) ref->ShadowChangeOff(); });
  pairs[2][0]->onClick.AddListener([ref] { if (ref) ref->qualiySetting_(2); });
  pairs[2][1]->onClick.AddListener([ref] { if (ref) ref->qualiySetting_(0); });
  // Done closes the panel; in the menu the root panel comes back (the menu's own handler).
  close->onClick.AddListener([ref, inMainMenu] {
    if (!ref) return;
    if (inMainMenu) {
      // The root panel is found by position, as child 0 of the menu object, so another child put
      // in front of it would be shown instead. If the object is missing or has no children, Done
      // still hides the settings.
      if (GameObject* menu = GameObject::Find(flow::names::kMainMenuObject))
        if (menu->transform().childCount() > 0) menu->transform().GetChild(0)->gameObject().SetActive(true);
    }
    ref->gameObject().SetActive(false);
  });
  // The ghost row is 34 high at y -132, so it spans -149 to -115. That fits between the Quality
  // buttons, which end at -112, and Done, which starts at -153; moving either leaves little room.
  replay::AddGhostSetting(p);
  panel->gameObject().SetActive(false);
  return p;
}

void RegisterMenuContent() {
  RegisterMenuSprites();
  RegisterGarageContent();
  // In a level the pause panel instantiates this under its canvas and shows it.
  Resources::RegisterPrefab(flow::names::kSettingPanelPrefab, [] {
    // The holder has no parent, so whoever instantiates the template places it. The panel inside
    // starts hidden, and activating the holder alone does not show it.
    ui::RectTransform* holder = ui::CreateUiObject("Setting Panel Holder", nullptr, {640, 470});
    BuildSettingPanel(&holder->transform(), false);
    return &holder->gameObject();
  });
}

}  // namespace content::menu

#pragma once
// The front end's look: sprites drawn in code (rounded panels and buttons, coin, gem, lock,
// tick, arrows and icons), the palette, and builders for the menu's widgets.
#include <string>

#include "platform/math/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace content::menu {

namespace sprites {
inline constexpr const char* kPanel = "ui/panel";
inline constexpr const char* kButton = "ui/button";
inline constexpr const char* kCoin = "ui/coin";
inline constexpr const char* kGem = "ui/gem";
inline constexpr const char* kLock = "ui/lock";
inline constexpr const char* kTick = "ui/tick";
inline constexpr const char* kArrowLeft = "ui/arrow-left";
inline constexpr const char* kArrowRight = "ui/arrow-right";
inline constexpr const char* kGear = "ui/gear";
inline constexpr const char* kTrophy = "ui/trophy";
inline constexpr const char* kPlay = "ui/play";
inline constexpr const char* kBack = "ui/back";
inline constexpr const char* kQuit = "ui/quit";
inline constexpr const char* kStar = "ui/star";
inline constexpr const char* kShare = "ui/share";
inline constexpr const char* kThumb = "ui/thumb";
inline constexpr const char* kPaint = "ui/paint";
inline constexpr const char* kSpeaker = "ui/speaker";
inline constexpr const char* kShadow = "ui/shadow";
inline constexpr const char* kFlag = "ui/flag";
inline constexpr const char* kSiren = "ui/siren";
inline constexpr const char* kRoad = "ui/road";
inline constexpr const char* kVideo = "ui/video";
inline constexpr const char* kTilt = "ui/tilt";
inline constexpr const char* kPad = "ui/pad";
inline constexpr const char* kInfo = "ui/info";
/// The settings' toggle looks: selected and not selected.
inline constexpr const char* kToggleOn = "ui/toggle-on";
inline constexpr const char* kToggleOff = "ui/toggle-off";
}  // namespace sprites

namespace palette {
inline constexpr cc::Color kPanel{0.09f, 0.11f, 0.16f, 0.92f};
inline constexpr cc::Color kPanelLight{0.16f, 0.19f, 0.26f, 0.95f};
inline constexpr cc::Color kAccent{1.0f, 0.56f, 0.1f, 1};
inline constexpr cc::Color kAccentDark{0.8f, 0.36f, 0.05f, 1};
inline constexpr cc::Color kGreen{0.25f, 0.78f, 0.35f, 1};
inline constexpr cc::Color kBlue{0.2f, 0.55f, 0.95f, 1};
inline constexpr cc::Color kRed{0.88f, 0.22f, 0.2f, 1};
inline constexpr cc::Color kGold{1.0f, 0.8f, 0.2f, 1};
inline constexpr cc::Color kText{0.96f, 0.96f, 0.98f, 1};
inline constexpr cc::Color kDim{0.6f, 0.64f, 0.72f, 1};
}  // namespace palette

/// Draws and registers every sprite (once).
void RegisterMenuSprites();

/// A rounded panel.
cc::ui::Image* Panel(const std::string& name, cc::Transform* parent, cc::Vec2 size, cc::Vec2 at,
                     cc::Color color = palette::kPanel);
/// A label (not a press target).
cc::ui::Text* Label(const std::string& name, cc::Transform* parent, const std::string& text, cc::Vec2 size,
                    cc::Vec2 at, int fontSize, cc::Color color = palette::kText,
                    cc::ui::TextAnchor align = cc::ui::TextAnchor::MiddleCenter);
/// A rounded button with an optional icon left of its label (or centred without one).
cc::ui::Button* MenuButton(const std::string& name, cc::Transform* parent, const std::string& label, cc::Vec2 size,
                           cc::Vec2 at, cc::Color color = palette::kAccent, const char* icon = nullptr,
                           int fontSize = 26);
/// A plain icon (not a press target).
cc::ui::Image* Icon(const std::string& name, cc::Transform* parent, const char* sprite, cc::Vec2 size, cc::Vec2 at,
                    cc::Color color = cc::Color::White());
/// Gives a keyboard focus its ring: the panel sprite as a rounded frame.
void FocusRing(cc::ui::FocusNavigator& navigator);
/// A currency read-out: icon and number on a dark pill. Returns the number's text.
cc::ui::Text* CurrencyPill(const std::string& name, cc::Transform* parent, const char* icon, cc::Vec2 at);

}  // namespace content::menu

#pragma once
// Building blocks of the level HUD and its popups: hold-to-drive buttons (press and release
// callbacks, any pointer, several at once), tap buttons with an icon or a label, popup
// panels, and the canvas fitting that keeps the layout whole on wide and tall screens.
#include <functional>
#include <string>

#include "content/hud/HudArt.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content::hud {

inline constexpr cc::Color kOrange{1.0f, 0.55f, 0.1f, 1};
inline constexpr cc::Color kGreen{0.2f, 0.75f, 0.35f, 1};
inline constexpr cc::Color kRed{0.9f, 0.25f, 0.2f, 1};
inline constexpr cc::Color kBlue{0.2f, 0.5f, 0.95f, 1};
inline constexpr cc::Color kSlate{0.25f, 0.3f, 0.4f, 1};
inline constexpr cc::Color kPurple{0.55f, 0.3f, 0.85f, 1};
inline constexpr cc::Color kPanelTop{0.16f, 0.2f, 0.3f, 0.97f};
inline constexpr cc::Color kPanelBottom{0.07f, 0.09f, 0.14f, 0.97f};
inline constexpr cc::Color kPanelBorder{1.0f, 0.62f, 0.2f, 1};

/// A round button held to drive: `down` runs when a pointer presses it, `up` when that
/// pointer lets go (or leaves the screen). Anchored at `anchor` of the parent.
cc::GameObject* HoldButton(const std::string& name, cc::Transform* parent, Icon icon, cc::Color color, float size,
                           cc::Vec2 anchor, cc::Vec2 at, std::function<void()> down, std::function<void()> up);
/// How a tap button sounds: its own click, or none because the operation it runs plays one.
enum class Click { Play, ByHandler };

/// A round button that runs `click` on a tap.
cc::ui::Button* IconButton(const std::string& name, cc::Transform* parent, Icon icon, cc::Color color, float size,
                           cc::Vec2 anchor, cc::Vec2 at, std::function<void()> click, Click sound = Click::Play);
/// A pill-shaped button with a label (and an optional icon at its left) for popups.
cc::ui::Button* LabelButton(const std::string& name, cc::Transform* parent, const std::string& label, cc::Color color,
                            cc::Vec2 size, cc::Vec2 at, std::function<void()> click, Icon icon = Icon::None,
                            Click sound = Click::Play);
/// A label that does not catch presses.
cc::ui::Text* Label(const std::string& name, cc::Transform* parent, const std::string& text, cc::Vec2 size, cc::Vec2 at,
                    int fontSize, cc::ui::TextAnchor align = cc::ui::TextAnchor::MiddleCenter);
/// A full-screen popup: a dimmed backdrop that takes every press and a centred panel with a
/// title. Returns the popup's root (inactive); `panel` receives the panel's transform.
cc::GameObject* Popup(const std::string& name, cc::Transform* parent, const std::string& title, cc::Vec2 size,
                      cc::Transform** panel, cc::Color titleColor = kPanelBorder);

/// Enlarges its object on screens taller than wide (a phone held upright), where the
/// canvas fits its width and a popup would otherwise fill only half of it.
class PortraitScale : public cc::Component {
 public:
  float scale = 1.4f;
  void Awake() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit();
};

/// Keeps a root canvas's reference area whole: matches the height on screens wider than
/// the reference and the width on taller ones (a phone held upright).
class CanvasFit : public cc::Component {
 public:
  void Awake() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit();
};

}  // namespace content::hud

#pragma once
// The HUD's pictures, drawn in code when first asked for: round buttons with their icons and
// the popups' panels. Each is an RGBA picture cached under its name.
#include <memory>

#include "platform/math/Math.h"
#include "platform/ui/Graphic.h"

namespace content::hud {

enum class Icon {
  None,
  Up,         // accelerator
  Down,       // brake
  Left,
  Right,
  Handbrake,  // a "P" in a ring
  Boost,      // a lightning bolt
  RollLeft,   // curved arrow, anticlockwise
  RollRight,
  Pause,
  Play,
  Repair,     // a wrench-like cross
  Reset,      // a circular arrow
  Home,
  Camera,
  Skip,       // double chevron
  Respawn,    // a flag
  Tilt,       // a phone tilted
  Buttons,    // two arrows side by side
  Video,      // a film frame with a play mark
  Gem,
  Coin,
};

/// A round button of `base` colour with a white `icon`, 160 px square.
cc::ui::Sprite RoundButton(Icon icon, cc::Color base);
/// A rounded panel with a vertical gradient and a light border (popups, groups).
cc::ui::Sprite Panel(cc::Color top, cc::Color bottom, cc::Color border);
/// A rounded bar (popup buttons with a label on top).
cc::ui::Sprite Pill(cc::Color base);
/// A small icon on a transparent background, 96 px square, in `tint`.
cc::ui::Sprite Glyph(Icon icon, cc::Color tint);

}  // namespace content::hud

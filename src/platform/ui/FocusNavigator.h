#pragma once
// Keyboard and gamepad on the UI: the arrow keys or the d-pad move a focus between the
// buttons on screen, Enter or the gamepad's A presses the focused one. A ring drawn over
// the focused button shows where the focus is. Put one in a menu scene; it only looks at
// buttons a tap could reach (active, interactable, not covered).
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace cc::ui {

class FocusNavigator : public Component {
 public:
  /// The button with the focus (empty until a navigation key is pressed).
  Ref<Button> focused;
  /// The ring over the focused button (made on the first focus).
  Ref<Image> ring;
  Color ringColor{1, 0.85f, 0.2f, 1};
  /// The ring's picture, drawn sliced with its centre left out (a rounded frame); without
  /// one the ring is a faint highlight over the button.
  Sprite ringSprite;

  void Update() override;
  /// Moves the focus one step in `direction` (x right, y up); focuses the top-left button
  /// when nothing has the focus. Returns whether the focus moved.
  bool Move(Vec2 direction);
  /// Presses the focused button; false when none has the focus.
  bool PressFocused();
  /// The buttons a tap would reach now, in drawing order.
  static std::vector<Button*> Reachable();

 private:
  void PlaceRing();
};

}  // namespace cc::ui

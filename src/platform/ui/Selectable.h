#pragma once
// Base of the controls the player presses (Button, Slider, Toggle): whether it can be used,
// the graphic it tints, and the press / hover state the tint follows.
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace cc::ui {

/// Tints multiplied into the target graphic's colour, one per state.
struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint, SpriteSwap };

  /// False: presses on it are taken (they do not fall through) but do nothing.
  bool interactable = true;
  /// The graphic that shows the state; taken from this object when not set.
  Ref<Graphic> targetGraphic;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  /// SpriteSwap: sprites shown while highlighted, pressed, disabled (empty keeps the
  /// target's own sprite).
  Sprite highlightedSprite, pressedSprite, disabledSprite;

  void Awake() override;
  void OnDisable() override;

  /// Interactable, enabled on an active object and not locked by a canvas group.
  bool IsInteractable() const;
  SelectionState CurrentState() const;
  /// Tint for the current state (ColorTint only; white otherwise).
  Color StateTint() const;
  /// The same, with the canvas groups' verdict already known (the drawing walk has it).
  Color StateTint(bool groupsInteractable) const;
  /// The sprite the target image should show now (SpriteSwap only; empty for its own).
  const Sprite* StateSprite() const;
  bool IsPressed() const { return pressed; }


  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 protected:
  SelectionState StateFor(bool interactableNow) const;
  bool pressed = false;
  bool hovered = false;
};

}  // namespace cc::ui

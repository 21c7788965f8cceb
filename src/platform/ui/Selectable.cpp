/*
 * Keeps the press and hover flags of a control and derives its state, tint and sprite from them on
 * request. Pointer events only set or clear the flags. StateFor ranks the flags against whether
 * the control can be used now, so a change to `interactable` or a canvas group shows at the next
 * query without any notification.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace cc::ui {

void Selectable::Awake() {
  EnsureRect(gameObject());
  if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnDisable() {
  // No release or exit needs to arrive while disabled, so clearing here keeps the control from
  // coming back pressed or highlighted.
  pressed = false;
  hovered = false;
}

bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && !IsDestroying() && CanvasGroup::Combined(gameObject()).interactable;
}

// The order is the priority: disabled hides a press, and a press hides the hover.
SelectionState Selectable::StateFor(bool interactableNow) const {
  if (!interactableNow) return SelectionState::Disabled;
  if (pressed) return SelectionState::Pressed;
  if (hovered) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

SelectionState Selectable::CurrentState() const { return StateFor(IsInteractable()); }

Color Selectable::StateTint() const {
  if (transition != Transition::ColorTint) return Color::White();
  return StateTint(CanvasGroup::Combined(gameObject()).interactable);
}

Color Selectable::StateTint(bool groupsInteractable) const {
  if (transition != Transition::ColorTint) return Color::White();
  Color c = colors.normalColor;
  // Repeats the conditions of IsInteractable with the group result passed in; the two must stay in
  // step.
  bool now = groupsInteractable && interactable && IsActiveAndEnabled() && !IsDestroying();
  switch (StateFor(now)) {
    case SelectionState::Normal: c = colors.normalColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
  }
  float m = colors.colorMultiplier;
  // The multiplier also scales alpha: 0.5 with a multiplier of 1.5 gives 0.75. Clamping keeps
  // larger products at 1.
  return {Clamp01(c.r * m), Clamp01(c.g * m), Clamp01(c.b * m), Clamp01(c.a * m)};
}

const Sprite* Selectable::StateSprite() const {
  if (transition != Transition::SpriteSwap) return nullptr;
  const Sprite* s = nullptr;
  switch (CurrentState()) {
    case SelectionState::Normal: return nullptr;
    case SelectionState::Highlighted: s = &highlightedSprite; break;
    case SelectionState::Pressed: s = &pressedSprite; break;
    case SelectionState::Disabled: s = &disabledSprite; break;
  }
  // Null tells the caller to keep the image's own sprite. Otherwise the pointer refers to a field
  // of this component and lives no longer than it.
  return s && !s->empty() ? s : nullptr;
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) pressed = true;
}

// Clears without checking IsInteractable, so a control locked during a press is still released.
void Selectable::OnPointerUp(PointerEventData&) { pressed = false; }

// Recorded even while locked, so the highlight appears as soon as the control is usable again.
void Selectable::OnPointerEnter(PointerEventData&) { hovered = true; }

void Selectable::OnPointerExit(PointerEventData&) { hovered = false; }

}  // namespace cc::ui

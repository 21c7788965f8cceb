/*
 * Clicks and direct calls both pass through Press, which ignores non-interactable buttons.
 */
#include "platform/ui/Button.h"

namespace cc::ui {

bool Button::Press() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace cc::ui

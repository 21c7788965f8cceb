/*
 * A state change runs through Set, which stores the state, updates the graphic, tells the group
 * and then raises the event.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"

namespace cc::ui {

void Toggle::Set(bool value, bool notify) {
  if (on == value) return;
  // Stored before the group and listeners run, so a nested call with the same value stops at the
  // check above.
  on = value;
  if (Graphic* g = graphic.Get()) g->SetEnabled(on);
  if (on)
    if (ToggleGroup* g = group.Get()) g->NotifyToggleOn(*this);
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Start() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  ToggleGroup* g = group.Get();
  if (on && g && !g->allowSwitchOff) return;  // the chosen one of a group stays chosen
  SetIsOn(!on);
}

}  // namespace cc::ui

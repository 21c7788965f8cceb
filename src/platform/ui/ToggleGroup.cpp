/*
 * Membership is not stored here: both methods search the toggles for those whose `group` points to
 * this object.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Toggle.h"

namespace cc::ui {

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
  std::vector<Ref<Toggle>> others;
  for (Toggle* t : FindObjectsOfType<Toggle>(true))
    if (t != &toggle && t->group.Get() == this && t->isOn()) others.emplace_back(t);
  // Set raises events whose listeners may destroy toggles, so each handle is resolved again just
  // before use.
  for (auto& ref : others)
    if (Toggle* t = ref.Get()) t->Set(false, true);
}

bool ToggleGroup::AnyTogglesOn() const {
  for (Toggle* t : FindObjectsOfType<Toggle>(true))
    if (t->group.Get() == this && t->isOn()) return true;
  return false;
}

}  // namespace cc::ui

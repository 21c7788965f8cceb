/*
 * Passes the tap to the current event system, or returns false without one.
 */
#include "support/HarnessInput.h"

#include "platform/ui/EventSystem.h"

namespace cc::test {
bool TapUiObject(GameObject& object, GameHarness&) {
  ui::EventSystem* events = ui::EventSystem::Current();
  return events && events->Tap(object);
}
}  // namespace cc::test

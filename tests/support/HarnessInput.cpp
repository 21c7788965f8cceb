#include "support/HarnessInput.h"

namespace cc::test {
bool TapUiObject(GameObject&, GameHarness&) { return false; }
}  // namespace cc::test

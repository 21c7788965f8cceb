#pragma once
// Pointer input that the harness sends the way a player's finger would.
namespace cc {
class GameObject;
}

namespace cc::test {
class GameHarness;
/// Taps the centre of a UI object's screen rect (down, a frame, up, a frame).
bool TapUiObject(GameObject& object, GameHarness& harness);
}  // namespace cc::test

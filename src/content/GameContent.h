#pragma once
// Registers every scene and object template of the game with the engine's registries.
namespace cc {
struct AppOptions;
}

namespace content {
/// Scenes 0..21 by build index, the extra scenes after them, prefabs and assets. Idempotent.
void RegisterGameContent();
/// Game set-up that needs the running engine (the scripted player, promotion settings).
void BeforeFirstScene(const cc::AppOptions& options);
}  // namespace content

#pragma once
// Registers every scene and object template of the game with the engine's registries.
namespace content {
void RegisterGameContent();
}

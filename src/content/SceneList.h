#pragma once
// Builders of the game's scenes that have no module of their own (the scene list itself is
// flow/Scenes.h).
namespace content {

void BuildBootScene();
void RegisterLoadingScreenPrefab();
}  // namespace content

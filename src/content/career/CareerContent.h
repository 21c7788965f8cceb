#pragma once
// The career levels: scene builder, the ring and HUD templates, and the autopilot.
#include <vector>

#include "platform/core/Scene.h"

namespace cc {
class Transform;
}  // namespace cc

namespace content {

/// The build steps of career scene `buildIndex` (6..21; level = buildIndex − 5) from its
/// level file: camera and level file, track, HUD, level controller.
std::vector<cc::SceneManager::Builder> CareerLevelSteps(int buildIndex);
/// Builds career scene `buildIndex` in one go (all of CareerLevelSteps).
void BuildCareerLevelScene(int buildIndex);
/// Registers the career templates: the ring ("Ring") and the level HUD canvas
/// ("LevelHudCanvas"). Idempotent.
void RegisterCareerContent();

namespace career {
inline constexpr const char* kLevelHudPrefab = "LevelHudCanvas";
/// Where the torus and the trigger sit above the ring's position (the car's origin height
/// when it passes), metres.
inline constexpr float kRingCentreHeight = 1.8f;
inline constexpr float kRingRadius = 2.9f;

void RegisterRingPrefab();
void RegisterLevelHudPrefab();
/// The car-health panel (five zone images tinted by the car's hit points) under `hud`.
void BuildVehicleHealthPanel(cc::Transform& hud);
}  // namespace career

}  // namespace content

#pragma once
// The career levels: scene builder, the ring and HUD templates, and the autopilot.
namespace cc {
class Transform;
}  // namespace cc

namespace content {

/// Builds career scene `buildIndex` (6..21; level = buildIndex − 5) from its level file.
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

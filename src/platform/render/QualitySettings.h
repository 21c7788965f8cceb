#pragma once
// The graphics quality level, global for the whole run. The game uses 0 (low: no shadows,
// no environment reflections) and 2 (high: soft shadows from two 2048² maps, reflections).
// Any other value is kept as it was set; 1 gives hard shadows from two 1024² maps without
// reflections, above 2 counts as 2 and below 0 as 0.
namespace cc {

/// Sets the level; `applyExpensiveChanges` is accepted for the settings screen's call and
/// changes nothing here (the renderer picks up a new level at the next frame).
void SetQualityLevel(int level, bool applyExpensiveChanges = true);
int QualityLevel();
/// Fixes the level for the rest of the run (the command line's --quality): later
/// SetQualityLevel calls, such as the game applying its saved setting, change nothing.
/// A negative level lifts the pin.
void PinQualityLevel(int level);

namespace QualitySettings {
/// Shadows may be drawn at this level.
bool ShadowsAllowed();
/// Environment reflections may be drawn at this level.
bool ReflectionsAllowed();
/// Side of each of the sun's shadow maps in texels (0 when shadows are off).
int ShadowMapSize();
/// Shadow maps a view uses (0 when shadows are off): a sharp one near the camera and a
/// wide one out to the shadow distance.
int ShadowCascades();
/// Shadows are drawn up to this many metres from the camera.
float ShadowDistance();
/// Soft (filtered) shadow edges may be drawn; below the top level a light asking for soft
/// shadows gets hard ones, one shadow-map sample a pixel instead of four.
bool SoftShadowsAllowed();
/// Most anisotropic samples a texture may take at this level (1 = none).
int MaxAnisotropy();
void SetShadowDistance(float metres);
}  // namespace QualitySettings

}  // namespace cc

#include "platform/render/QualitySettings.h"

#include <algorithm>

namespace cc {
namespace {
int gLevel = 2;
bool gPinned = false;
float gShadowDistance = 60;
}  // namespace

void SetQualityLevel(int level, bool) {
  if (!gPinned) gLevel = level;
}
void PinQualityLevel(int level) {
  // Lifting the pin leaves the level as it is until the next SetQualityLevel.
  gPinned = level >= 0;
  if (gPinned) gLevel = level;
}
int QualityLevel() { return gLevel; }

namespace QualitySettings {
bool ShadowsAllowed() { return gLevel >= 1; }
bool ReflectionsAllowed() { return gLevel >= 2; }
int ShadowMapSize() { return gLevel >= 2 ? 2048 : gLevel == 1 ? 1024 : 0; }
int ShadowCascades() { return gLevel >= 1 ? 2 : 0; }
float ShadowDistance() { return gShadowDistance; }
bool SoftShadowsAllowed() { return gLevel >= 2; }
// Anisotropic taps cost every textured pixel on the software rasteriser; 4 keeps roads
// crisp towards the horizon at the top level for a fraction of what 16 would cost.
int MaxAnisotropy() { return gLevel >= 2 ? 4 : gLevel == 1 ? 2 : 1; }
void SetShadowDistance(float metres) { gShadowDistance = std::max(1.0f, metres); }
}  // namespace QualitySettings

}  // namespace cc

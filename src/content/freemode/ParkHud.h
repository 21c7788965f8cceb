#pragma once
// The park's additions to the level HUD: the free-mode layout with the egg counter, the
// speed and boost overlays with the radial blur, the minimap in a corner, and a pin over
// the nearest gift.
#include "platform/core/GameObject.h"

namespace content::freemode {

/// Names of the HUD objects the park adds.
inline constexpr const char* kMinimapImage = "MinimapImage";
inline constexpr const char* kMinimapCamera = "MinimapCamera";
inline constexpr const char* kGiftPinImage = "GiftPin";
inline constexpr const char* kSpeedOverlay = "SpeedOverlay";
inline constexpr const char* kBoostOverlay = "BoostOverlay";

/// Adds them to the level HUD canvas `canvas`.
void BuildParkHud(cc::GameObject& canvas);

}  // namespace content::freemode

#pragma once
// The park's additions to the level HUD: the free-mode layout with the egg counter, the
// speed and boost overlays with the radial blur, the minimap in a corner, and a pin over
// the nearest gift.
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Image.h"
#include "platform/math/Math.h"

namespace content::freemode {

/// Names of the HUD objects the park adds.
inline constexpr const char* kMinimapImage = "MinimapImage";
inline constexpr const char* kMinimapCamera = "MinimapCamera";
inline constexpr const char* kGiftPinImage = "GiftPin";
inline constexpr const char* kSpeedOverlay = "SpeedOverlay";
inline constexpr const char* kBoostOverlay = "BoostOverlay";

/// Streaks running out from the middle of the screen, clear within `clearRadius` of it and
/// strongest at the edges, in `tint` (its alpha the strongest streak's): the speed overlay
/// is white, 31 streaks and 0.55; the boost overlay warm.
std::shared_ptr<const cc::Image> StreakPicture(cc::Color tint, int streaks, float clearRadius);

/// Adds them to the level HUD canvas `canvas`.
void BuildParkHud(cc::GameObject& canvas);

}  // namespace content::freemode

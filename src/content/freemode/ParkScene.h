#pragma once
// Scene 4, the free-mode stunt park: ramps of every size, a half-pipe, a jump over a gap, a
// raised track, open ground and buildings inside a wall; gift boxes and eggs, pooled prop
// groups with breakable walls, a crate field shaken up on every load, the hazard field, and
// the HUD with the minimap, the speed overlays and the pin over the nearest gift. Free roam,
// or stunt mode with the stunt score when "IsStuntMode" is 1.
#include "platform/math/Math.h"

namespace content::freemode {

/// Where the player's car starts, and the way it faces.
inline const cc::Vec3 kParkStart{0, 0.6f, -60};
inline const cc::Vec3 kParkStartHeading{0, 0, 1};
/// The park's wall stands this far from the centre on every side, metres.
inline constexpr float kParkHalfSize = 400;
/// Corner of the flat field kept for the moving hazards (x to +200, z ±100 from it).
inline const cc::Vec3 kHazardFieldOrigin{150, 0, 0};
/// The crate field beside the start that is shaken up on every load: its name, the corner
/// its stacks stand from (x to +22, z to +28 from it) and the crates' side, metres.
inline constexpr const char* kShakeUpField = "ShakeUpField";
inline const cc::Vec3 kShakeUpFieldOrigin{80, 0, -72};
inline constexpr float kShakeUpCrate = 1.5f;
/// Layout assets of the prop groups, by group.
inline constexpr const char* kPlazaLayout = "layouts/park_plaza";
inline constexpr const char* kGapLayout = "layouts/park_gap";
inline constexpr const char* kSouthLayout = "layouts/park_south";
inline constexpr const char* kHalfPipeLayout = "layouts/park_halfpipe";
inline constexpr const char* kTrackLayout = "layouts/park_track";
/// The minimap's picture, as the HUD image names it.
inline constexpr const char* kMinimapTexture = "ParkMinimap";

/// Registers scene `buildIndex` as the park.
void RegisterParkScene(int buildIndex);
/// Builds the park into the scene being loaded.
void BuildParkScene();

}  // namespace content::freemode

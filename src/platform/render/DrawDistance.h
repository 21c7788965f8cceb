#pragma once
// What a view can still tell apart, decided per object and per run of a merged mesh before
// anything reaches the rasteriser: a box wholly beyond the end of the fog is the fog's
// colour and nothing else, a box smaller than a pixel or two shows as a flicker, and
// something with coarser stand-ins swaps to them once its finer shape no longer shows.
// The software rasteriser shades every vertex it is sent on the main thread, so these
// cuts are where a busy level's frame time goes. No GL here.
#include <span>

#include "platform/math/Bounds.h"
#include "platform/math/Math.h"

namespace cc {

/// How a camera sees, for the cuts below.
struct DrawDistanceView {
  Vec3 eye{0, 0, 0};
  /// Metres from the eye at which fog is complete; 0 when the view has no fog.
  float fogEnd = 0;
  /// Pixels a metre spans one metre in front of the eye (viewport height over twice the
  /// tangent of half the vertical field of view); 0 for views that do not shrink with
  /// distance (orthographic), where nothing is cut for its size.
  float pixelsPerMetre = 0;
  /// Boxes whose bounding sphere spans fewer pixels than this are not drawn.
  float minPixels = 1.5f;
};

/// Metres from `eye` to the nearest point of `box` (0 when inside).
float NearestDistance(const Bounds& box, const Vec3& eye);

/// Whether anything inside `box` can show in `view`: false when the whole box lies at or
/// beyond the fog's end, or spans fewer than the view's minimum pixels.
bool WorthDrawing(const Bounds& box, const DrawDistanceView& view);

/// Whether something whose place is `distance` metres from the eye falls in the band it is
/// drawn in: from `drawFrom` (inclusive) to `drawTo` (exclusive, 0 for no limit). A fine
/// shape drawn to D and its coarse stand-in drawn from D never both draw and never both miss.
bool InDrawBand(float distance, float drawFrom, float drawTo);

/// The detail level to draw at `distance` metres: 0 nearer than `switchDistances[0]`, 1 up
/// to `switchDistances[1]`, and so on (the distances rising). `previous` is the level drawn
/// last frame (-1 for none): it is kept until the distance is `hysteresis` metres past the
/// switch, so a camera hovering at a switch does not flip the shape every frame.
int ChooseDetail(float distance, std::span<const float> switchDistances, int previous, float hysteresis);

}  // namespace cc

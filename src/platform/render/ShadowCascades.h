#pragma once
// Where the sun's shadow maps lie for one view. The view's shadowed depth is cut in two: a
// near cascade over the first third, where the car and what it hits are, and a far one
// over the whole shadowed depth. Each map covers a sphere round its slice of the view,
// whose size depends only on the camera's settings, and its centre is snapped to whole
// texels of the map, so shadows neither grow nor crawl as the camera turns and moves.
// No GL here: the renderer draws what this plans, and tests check the plan.
#include <cstdint>

#include "platform/math/Bounds.h"
#include "platform/math/Math.h"

namespace cc {

/// The camera as the shadow fit sees it.
struct ShadowView {
  Vec3 position{0, 0, 0};
  /// Unit vector the camera looks along.
  Vec3 forward{0, 0, 1};
  /// Vertical field of view in degrees (perspective views).
  float fieldOfView = 60;
  float aspect = 16.0f / 9.0f;
  float nearClip = 0.3f, farClip = 1000;
  bool orthographic = false;
  /// Half the view's height in metres (orthographic views).
  float orthographicSize = 5;
};

struct ShadowCascade {
  /// World to the map's clip space ([-1, 1] on each axis inside the map).
  Mat4 viewProj{1};
  /// The sphere the map covers: centre and radius in metres.
  Vec3 centre{0, 0, 0};
  float radius = 0;
  /// Metres of world one texel of the map covers.
  float texelWorld = 0;
  /// View depths (metres along the camera's forward axis) of the slice the map is fitted to.
  float nearDepth = 0, farDepth = 0;
  /// Unit vector the sun shines along.
  Vec3 lightDir{0, -1, 0};
};

struct ShadowCascadeSettings {
  /// Shadows end this many metres in front of the camera (or at its far plane if nearer).
  float shadowDistance = 60;
  /// Texels on a side of each map.
  int mapSize = 2048;
  /// 1 or 2 maps; the near one covers the first `nearShare` of the shadowed depth.
  int cascadeCount = 2;
  float nearShare = 1.0f / 3.0f;
  /// Casters this many metres beyond a map's sphere, towards the sun, still cast into it.
  float casterReach = 120;
};

struct ShadowCascadePlan {
  static constexpr int kMaxCascades = 2;
  int count = 0;
  ShadowCascade cascades[kMaxCascades];
};

/// Fits the maps for `view` under a sun shining along `lightDir` (any length but zero).
/// Cascade 0 is the nearest and sharpest; every cascade's sphere holds its whole slice.
ShadowCascadePlan PlanShadowCascades(const ShadowView& view, const Vec3& lightDir, const ShadowCascadeSettings& settings);

/// Frames a wide map drawn earlier may stand in for a new one: it is drawn every other
/// frame. Its shadows are of distant things, where a frame's lag does not show.
inline constexpr int kWideCascadeLifetime = 2;

/// Whether the map drawn for `kept` `age` frames ago can serve where `planned` is wanted
/// now: it is younger than `kWideCascadeLifetime`, of the same size and sun, and the view
/// has moved so little that what falls outside the old map is at the far edge of the
/// shadows, where they have faded out.
bool CanReuseShadowCascade(const ShadowCascade& planned, const ShadowCascade& kept, int64_t age);

/// The smallest sphere round the slice of `view` between depths `nearDepth` and `farDepth`
/// whose size does not depend on where the camera looks.
void FitSliceSphere(const ShadowView& view, float nearDepth, float farDepth, Vec3& centre, float& radius);

/// The six planes of a clip-space box (a camera's or a shadow map's), for culling.
struct ClipFrustum {
  Vec4 planes[6];
  explicit ClipFrustum(const Mat4& viewProj);
  /// False only when `box` lies wholly outside one of the planes.
  bool Visible(const Bounds& box) const;
};

}  // namespace cc

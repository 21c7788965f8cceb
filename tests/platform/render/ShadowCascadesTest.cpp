// Where the sun's two shadow maps lie for a view: each holds its slice of the view, the
// near one is the sharper, neither changes size as the camera turns, both slide by whole
// texels as it moves, and casters are kept or culled per map. Also what each quality
// level switches on.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Math.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/ShadowCascades.h"

namespace cc {
namespace {

// A follow camera 6 m behind and 2.5 m above a car, tipped 10° down, as in a career level.
ShadowView FollowView(float yawDegrees = 0, Vec3 at = {0, 2.5f, -6}) {
  ShadowView v;
  v.position = at;
  v.forward = glm::normalize(Euler(10, yawDegrees, 0) * Vec3(0, 0, 1));
  v.aspect = 16.0f / 9.0f;
  v.nearClip = 0.3f;
  v.farClip = 1000;
  return v;
}

const Vec3 kSuns[] = {{0.3f, -0.8f, 0.5f}, {-0.6f, -0.5f, -0.2f}, {0, -1, 0}, {0.9f, -0.15f, 0}};

// The eight corners of the slice of a perspective view between two depths.
void SliceCorners(const ShadowView& v, float nearDepth, float farDepth, Vec3 out[8]) {
  const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), v.forward));
  const Vec3 up = glm::cross(v.forward, right);
  const float tanV = std::tan(v.fieldOfView * kDeg2Rad * 0.5f), tanH = tanV * v.aspect;
  int i = 0;
  for (float d : {nearDepth, farDepth})
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) out[i++] = v.position + v.forward * d + right * (sx * tanH * d) + up * (sy * tanV * d);
}

Vec3 Clip(const Mat4& m, const Vec3& p) {
  const Vec4 c = m * Vec4(p, 1);
  return Vec3(c) / c.w;
}

TEST(ShadowCascades, EachMapHoldsItsSliceAndTheNearOneIsSharper) {
  ShadowCascadeSettings settings;  // 60 m of shadows, 2048² maps
  for (const Vec3& sun : kSuns) {
    for (float yaw : {0.0f, 37.0f, 180.0f}) {
      SCOPED_TRACE(testing::Message() << "sun " << sun.x << "," << sun.y << "," << sun.z << " yaw " << yaw);
      const ShadowView view = FollowView(yaw);
      const ShadowCascadePlan plan = PlanShadowCascades(view, sun, settings);
      ASSERT_EQ(plan.count, 2);
      const ShadowCascade& nearMap = plan.cascades[0];
      const ShadowCascade& farMap = plan.cascades[1];
      EXPECT_NEAR(nearMap.farDepth, 0.3f + (60 - 0.3f) / 3, 1e-3f);
      EXPECT_FLOAT_EQ(farMap.farDepth, 60);
      // The near map's texels are well under half the size of the far map's.
      EXPECT_LT(nearMap.texelWorld * 2.5f, farMap.texelWorld);
      EXPECT_NEAR(farMap.texelWorld, 2 * farMap.radius / 2048, 1e-6f);
      for (const ShadowCascade& c : plan.cascades) {
        Vec3 corners[8];
        SliceCorners(view, c.nearDepth, c.farDepth, corners);
        for (const Vec3& p : corners) {
          EXPECT_LE(glm::distance(p, c.centre), c.radius * 1.0001f);
          const Vec3 q = Clip(c.viewProj, p);
          EXPECT_LE(std::fabs(q.x), 1.0001f);
          EXPECT_LE(std::fabs(q.y), 1.0001f);
          EXPECT_GT(q.z, -1);
          EXPECT_LT(q.z, 1);
        }
      }
    }
  }
}

TEST(ShadowCascades, TurningTheCameraKeepsTheMapsSizeAndMovingItSlidesThemByWholeTexels) {
  ShadowCascadeSettings settings;
  const Vec3 sun(0.3f, -0.8f, 0.5f);
  const ShadowCascadePlan ahead = PlanShadowCascades(FollowView(0), sun, settings);
  for (float yaw : {15.0f, 90.0f, 211.0f}) {
    const ShadowCascadePlan turned = PlanShadowCascades(FollowView(yaw), sun, settings);
    for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(turned.cascades[i].radius, ahead.cascades[i].radius) << yaw;
  }
  // A fixed world point lands on the same spot within a texel of each map, however far
  // the camera has gone: its texel coordinates differ by whole numbers.
  const Vec3 post(3, 0.5f, 12);
  for (Vec3 step : {Vec3(0.013f, 0, 0.21f), Vec3(-1.7f, 0.4f, 3.3f), Vec3(0.5f, 0, -0.05f)}) {
    SCOPED_TRACE(testing::Message() << step.x << "," << step.y << "," << step.z);
    const ShadowCascadePlan moved = PlanShadowCascades(FollowView(0, Vec3(0, 2.5f, -6) + step), sun, settings);
    for (int i = 0; i < 2; ++i) {
      const float texelsPerClip = settings.mapSize * 0.5f;
      const Vec3 a = Clip(ahead.cascades[i].viewProj, post) * texelsPerClip;
      const Vec3 b = Clip(moved.cascades[i].viewProj, post) * texelsPerClip;
      EXPECT_NEAR(a.x - b.x, std::round(a.x - b.x), 0.02f) << "map " << i;
      EXPECT_NEAR(a.y - b.y, std::round(a.y - b.y), 0.02f) << "map " << i;
    }
  }
}

TEST(ShadowCascades, CastersAreKeptOnlyByTheMapsTheyCanShadeInto) {
  ShadowCascadeSettings settings;
  const Vec3 sun = glm::normalize(Vec3(0, -1, 1));  // low in the south, shining north
  const ShadowView view = FollowView(0);          // looking north along +z
  const ShadowCascadePlan plan = PlanShadowCascades(view, sun, settings);
  ASSERT_EQ(plan.count, 2);
  const ClipFrustum nearMap(plan.cascades[0].viewProj), farMap(plan.cascades[1].viewProj);
  struct Case {
    const char* what;
    Bounds box;
    bool inNear, inFar;
  } cases[] = {
      {"the car ahead", Bounds({0, 0.7f, 2}, {1.9f, 1.4f, 4.3f}), true, true},
      {"a house 60 m ahead", Bounds({4, 4, 60}, {8, 8, 8}), false, true},
      {"a tower 90 m up-sun that shades the near road", Bounds({0, 60, -70}, {6, 120, 6}), true, true},
      {"a house 200 m to the side", Bounds({200, 4, 10}, {8, 8, 8}), false, false},
      {"a house 170 m ahead, beyond the shadows", Bounds({0, 4, 170}, {8, 8, 8}), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nearMap.Visible(c.box), c.inNear) << c.what;
    EXPECT_EQ(farMap.Visible(c.box), c.inFar) << c.what;
  }
}

// The wide map of the frame before serves again only for one frame, for the same sun and
// view settings, and while the camera has moved no more than a car does in a frame.
TEST(ShadowCascades, AWideMapServesTheNextFrameOnlyWhileTheViewStaysPut) {
  ShadowCascadeSettings settings;
  const Vec3 sun(0.3f, -0.8f, 0.5f);
  const ShadowCascade kept = PlanShadowCascades(FollowView(), sun, settings).cascades[1];
  struct Case {
    const char* what;
    ShadowView view;
    Vec3 sun;
    int64_t age;
    bool reuse;
  } cases[] = {
      {"the next frame, standing still", FollowView(), sun, 1, true},
      {"the next frame, driving at 30 m/s", FollowView(0, {0, 2.5f, -5.5f}), sun, 1, true},
      {"the next frame, turning at 90°/s", FollowView(1.5f), sun, 1, true},
      {"the next frame, turned round", FollowView(180), sun, 1, false},
      {"the same frame", FollowView(), sun, 0, false},
      {"two frames on", FollowView(), sun, kWideCascadeLifetime, false},
      {"a camera cut across the level", FollowView(0, {80, 2.5f, 40}), sun, 1, false},
      {"the sun has moved", FollowView(), Vec3(0.3f, -0.8f, 0.52f), 1, false},
  };
  for (const Case& c : cases) {
    const ShadowCascade planned = PlanShadowCascades(c.view, c.sun, settings).cascades[1];
    EXPECT_EQ(CanReuseShadowCascade(planned, kept, c.age), c.reuse) << c.what;
  }
  ShadowView wider = FollowView();
  wider.fieldOfView = 75;
  EXPECT_FALSE(CanReuseShadowCascade(PlanShadowCascades(wider, sun, settings).cascades[1], kept, 1))
      << "a zoom changes the map's size";
  EXPECT_FALSE(CanReuseShadowCascade(kept, ShadowCascade(), 1)) << "nothing kept yet";
}

TEST(ShadowCascades, NothingIsPlannedWithoutShadowDepthOrASun) {
  ShadowCascadeSettings settings;
  ShadowView view = FollowView();
  view.farClip = 0.2f;  // the far plane before the near one's shadows start
  EXPECT_EQ(PlanShadowCascades(view, {0, -1, 0}, settings).count, 0);
  EXPECT_EQ(PlanShadowCascades(FollowView(), {0, 0, 0}, settings).count, 0);
  settings.cascadeCount = 1;
  const ShadowCascadePlan one = PlanShadowCascades(FollowView(), {0, -1, 0}, settings);
  ASSERT_EQ(one.count, 1);
  EXPECT_FLOAT_EQ(one.cascades[0].farDepth, 60) << "a single map covers all the shadowed depth";
}

TEST(ShadowCascades, QualityLevelsSwitchMapsFiltersAndReflections) {
  struct Case {
    int level, cascades, mapSize;
    bool shadows, soft, reflections;
  } cases[] = {{0, 0, 0, false, false, false}, {1, 2, 1024, true, false, false}, {2, 2, 2048, true, true, true}};
  for (const Case& c : cases) {
    SetQualityLevel(c.level);
    EXPECT_EQ(QualitySettings::ShadowsAllowed(), c.shadows) << c.level;
    EXPECT_EQ(QualitySettings::ShadowCascades(), c.cascades) << c.level;
    EXPECT_EQ(QualitySettings::ShadowMapSize(), c.mapSize) << c.level;
    EXPECT_EQ(QualitySettings::SoftShadowsAllowed(), c.soft) << c.level;
    EXPECT_EQ(QualitySettings::ReflectionsAllowed(), c.reflections) << c.level;
  }
  SetQualityLevel(2);
}

}  // namespace
}  // namespace cc

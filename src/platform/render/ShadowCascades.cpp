#include "platform/render/ShadowCascades.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace cc {

void FitSliceSphere(const ShadowView& view, float nearDepth, float farDepth, Vec3& centre, float& radius) {
  if (view.orthographic) {
    const Vec3 half(view.orthographicSize * view.aspect, view.orthographicSize, (farDepth - nearDepth) * 0.5f);
    centre = view.position + view.forward * ((nearDepth + farDepth) * 0.5f);
    radius = glm::length(half);
    return;
  }
  const float tanV = std::tan(view.fieldOfView * kDeg2Rad * 0.5f), tanH = tanV * view.aspect;
  const float k = tanV * tanV + tanH * tanH;  // squared half-diagonal per metre of depth
  // On the view axis at the depth that puts the near and far corners equally far, or at
  // the far end when the far corners are the furthest from any point of the slice.
  const float zc = std::min(farDepth, 0.5f * (nearDepth + farDepth) * (1 + k));
  const float dFar = std::sqrt((farDepth - zc) * (farDepth - zc) + farDepth * farDepth * k);
  const float dNear = std::sqrt((zc - nearDepth) * (zc - nearDepth) + nearDepth * nearDepth * k);
  centre = view.position + view.forward * zc;
  radius = std::max(dFar, dNear);
}

ShadowCascadePlan PlanShadowCascades(const ShadowView& view, const Vec3& lightDir, const ShadowCascadeSettings& settings) {
  ShadowCascadePlan plan;
  const float nearZ = std::max(view.nearClip, 0.0f);
  const float farZ = std::min(view.farClip, settings.shadowDistance);
  if (farZ <= nearZ || settings.mapSize <= 0 || glm::length(lightDir) <= 0) return plan;
  plan.count = std::clamp(settings.cascadeCount, 1, ShadowCascadePlan::kMaxCascades);
  const Vec3 dir = glm::normalize(lightDir);
  const Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const float split = nearZ + (farZ - nearZ) * std::clamp(settings.nearShare, 0.05f, 1.0f);
  for (int i = 0; i < plan.count; ++i) {
    ShadowCascade& c = plan.cascades[i];
    // The far map starts at the camera too: it serves wherever the near one does not
    // reach, and starting it further out would not make its sphere any smaller.
    c.nearDepth = nearZ;
    c.farDepth = i + 1 < plan.count ? split : farZ;
    FitSliceSphere(view, c.nearDepth, c.farDepth, c.centre, c.radius);
    // One texel of margin: snapping below moves the sphere by up to one texel.
    c.radius *= 1 + 2.0f / static_cast<float>(settings.mapSize);
    const float r = c.radius;
    c.texelWorld = 2 * r / static_cast<float>(settings.mapSize);
    // The centre goes to whole texels of a grid fixed in the world (the sun's axes through
    // the world origin), so a moving camera slides the map by whole texels and the shadow
    // edges it draws stay where they are instead of crawling.
    const Mat4 sunAxes = glm::lookAt(Vec3(0), dir, up);
    Vec4 onGrid = sunAxes * Vec4(c.centre, 1);
    const float t = c.texelWorld;
    onGrid.x = std::round(onGrid.x / t) * t;
    onGrid.y = std::round(onGrid.y / t) * t;
    c.centre = Vec3(glm::inverse(sunAxes) * onGrid);
    const Mat4 lightView = glm::lookAt(c.centre - dir * (r + settings.casterReach), c.centre, up);
    const Mat4 lightProj = glm::ortho(-r, r, -r, r, 0.1f, 2 * r + settings.casterReach);
    c.viewProj = lightProj * lightView;
    c.lightDir = dir;
  }
  return plan;
}

bool CanReuseShadowCascade(const ShadowCascade& planned, const ShadowCascade& kept, int64_t age) {
  if (age < 1 || age >= kWideCascadeLifetime || kept.radius <= 0) return false;
  if (std::fabs(planned.radius - kept.radius) > kept.radius * 1e-4f) return false;
  if (glm::dot(planned.lightDir, kept.lightDir) < 0.99999f) return false;
  // A wide map's sphere touches its slice only at the far corners, out where the shadows
  // have faded: a drift of a few hundredths of the radius uncovers nothing that shows. A
  // cut to another place moves it much further.
  return glm::distance(planned.centre, kept.centre) <= kept.radius * 0.03f;
}

ClipFrustum::ClipFrustum(const Mat4& m) {
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  planes[0] = r3 + r0, planes[1] = r3 - r0, planes[2] = r3 + r1;
  planes[3] = r3 - r1, planes[4] = r3 + r2, planes[5] = r3 - r2;
}

bool ClipFrustum::Visible(const Bounds& b) const {
  for (const Vec4& p : planes) {
    const Vec3 n(p);
    if (glm::dot(n, b.center) + p.w + glm::dot(glm::abs(n), b.extents) < 0) return false;
  }
  return true;
}

}  // namespace cc

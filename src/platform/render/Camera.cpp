/*
 * Turns a camera's transform and lens fields into matrices, and converts points between world,
 * viewport and screen. Enabled cameras register themselves in a shared registry, from which main()
 * and the sorted draw list are read. Nothing is cached: pixelRect() feeds the aspect, the aspect
 * feeds the projection, and each conversion recomputes them from the current fields. World to
 * screen passes through viewport space, and screen to world takes the same path back.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Texture.h"

namespace cc {

void Camera::OnEnable() { render_detail::Cameras().Add(this); }
void Camera::OnDisable() { render_detail::Cameras().Remove(this); }

// Walks the whole registry and remembers the first match of each kind, so a tagged camera wins
// even when a named one comes earlier.
Camera* Camera::main() {
  Camera* named = nullptr;
  Camera* tagged = nullptr;
  render_detail::Cameras().ForEach([&](Camera& c) {
    if (c.IsDestroying() || !c.IsActiveAndEnabled()) return;
    if (!tagged && c.gameObject().CompareTag("MainCamera")) tagged = &c;
    if (!named && c.gameObject().name == "Main Camera") named = &c;
  });
  return tagged ? tagged : named;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  CollectCameras(out);
  return out;
}

void Camera::CollectCameras(std::vector<Camera*>& out) {
  out.clear();
  render_detail::Cameras().ForEach([&](Camera& c) {
    if (!c.IsDestroying() && c.IsActiveAndEnabled()) out.push_back(&c);
  });
  // Targets first, then by depth; ties keep the order in which cameras were enabled. An
  // insertion sort: a handful of cameras, stable, and no scratch memory every frame.
  auto before = [](const Camera* a, const Camera* b) {
    // Depth only counts within a group: a texture camera at depth 10 still draws before a screen
    // camera at depth -1.
    bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
    if (at != bt) return at;
    return a->depth < b->depth;
  };
  // Swaps only when strictly before, which is what keeps ties in order.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

Vec2 Camera::targetSize() const {
  if (targetTexture) return {static_cast<float>(targetTexture->width()), static_cast<float>(targetTexture->height())};
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// Clamps both edges, not the width: x = -0.25 with width 0.5 leaves 0 to 0.25, a quarter of the
// target. A rectangle wholly outside gets zero size.
Vec4 Camera::pixelRect() const {
  Vec2 size = targetSize();
  float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
  return {x0 * size.x, y0 * size.y, std::max(0.0f, x1 - x0) * size.x, std::max(0.0f, y1 - y0) * size.y};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().z)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().w)); }

float Camera::aspect() const {
  Vec4 r = pixelRect();
  return r.w > 0 ? r.z / r.w : 1.0f;
}

Mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  // The object's scale is left out, so a scaled object does not distort the view.
  Mat4 world = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::projectionMatrix(float aspectRatio) const {
  const ViewportRect& w = projectionWindow;
  const bool windowed = w.x != 0 || w.y != 0 || w.width != 1 || w.height != 1;
  float a = aspectRatio > 0 ? aspectRatio : aspect();
  // While a window is set, projectionAspect overrides even the caller's aspectRatio, so all tiles
  // share one full view.
  if (windowed && projectionAspect > 0) a = projectionAspect;
  // Keeps near above zero and far beyond it, since the projection divides by their difference.
  float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
  Mat4 full = orthographic ? glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize, n, f)
                           : glm::perspective(std::clamp(fieldOfView, 1e-3f, 179.0f) * kDeg2Rad, a, n, f);
  if (!windowed || w.width <= 0 || w.height <= 0) return full;
  // Scale and shift clip space so the window's part of the view fills the target.
  const float cx = (w.x + w.width * 0.5f) * 2 - 1, cy = (w.y + w.height * 0.5f) * 2 - 1;
  // Example: window x 0.5, y 0, size 0.5 by 0.5 gives cx 0.5 and cy -0.5, so x becomes 2x - 1 and
  // y becomes 2y + 1. The shift sits in the column multiplied by w, so it survives the perspective
  // divide.
  Mat4 crop(1);
  crop[0][0] = 1 / w.width;
  crop[1][1] = 1 / w.height;
  crop[3][0] = -cx / w.width;
  crop[3][1] = -cy / w.height;
  return crop * full;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  Vec4 clip = projectionMatrix() * viewMatrix() * Vec4(world, 1);
  float depthAhead = glm::dot(world - transform().position(), transform().forward());
  float w = orthographic ? 1.0f : clip.w;
  // A point level with the camera has w = 0; the tiny substitute avoids dividing by zero. Behind a
  // perspective camera w is negative and x, y come out mirrored, so check z first.
  if (std::fabs(w) < 1e-12f) w = w < 0 ? -1e-12f : 1e-12f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, depthAhead};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec3 vp = WorldToViewportPoint(world);
  Vec4 r = pixelRect();
  return {r.x + vp.x * r.z, r.y + vp.y * r.w, vp.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& vp) const {
  float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1, z = vp.z;
  Vec3 local;
  if (orthographic) {
    local = {nx * orthographicSize * aspect(), ny * orthographicSize, z};
  } else {
    // Half the view's height at z metres is z times this: 60 degrees at 10 m gives about 5.77 m.
    float tanHalf = std::tan(std::clamp(fieldOfView, 1e-3f, 179.0f) * kDeg2Rad * 0.5f);
    local = {nx * tanHalf * aspect() * z, ny * tanHalf * z, z};
  }
  return transform().position() + transform().rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  Vec4 r = pixelRect();
  // An empty rectangle has no fractions to compute, so its centre is used.
  Vec3 vp{r.z > 0 ? (screen.x - r.x) / r.z : 0.5f, r.w > 0 ? (screen.y - r.y) / r.w : 0.5f, screen.z};
  return ViewportToWorldPoint(vp);
}

// Unprojects the pixel at two depths 1 m apart, which serves both projections: perspective rays
// spread out, orthographic ones stay parallel.
ViewRay Camera::ScreenPointToRay(const Vec2& screen) const {
  Vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  Vec3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1});
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace cc

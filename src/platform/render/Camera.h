#pragma once
// A view of the scene. Cameras draw in the order of their `depth` (lower first, later
// ones over earlier ones); cameras with a target texture draw before those on the screen.
// Screen points are pixels from the bottom-left corner of the screen (or target);
// viewport points run 0..1 across the camera's own rectangle. The camera looks along its
// object's +z.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cc {

class RenderTexture;

enum class CameraClearFlags {
  /// The sky, then depth.
  Skybox,
  /// `backgroundColor`, then depth.
  SolidColor,
  /// Only depth: draws over the cameras before it.
  Depth,
  /// Nothing is cleared.
  Nothing,
};

/// Part of the screen, as fractions 0..1 from the bottom-left corner.
struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
};

struct ViewRay {
  Vec3 origin;
  Vec3 direction;  ///< unit length
};

class Camera : public Component {
 public:
  /// Vertical field of view, degrees.
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  /// Half the view's height in metres, for orthographic cameras.
  float orthographicSize = 5;
  ViewportRect rect;
  /// Draw order: lower first.
  float depth = 0;
  /// Whether this view gets the sun's shadows. A small extra view (a minimap, a mirror)
  /// turns them off: each view with shadows costs a whole shadow pass of its own.
  bool renderShadows = true;
  /// Whether the scene's distance fog falls on this view. A map seen from straight above
  /// (or any orthographic view) has its far corners at fog distance without being far away.
  bool renderFog = true;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  /// Draw into this texture instead of the screen (null: the screen).
  std::shared_ptr<RenderTexture> targetTexture;
  /// The part of the full view this camera draws, as fractions from the bottom-left (the
  /// whole view by default): tiled renders of pictures larger than the GPU's limit.
  ViewportRect projectionWindow;
  /// Aspect of the full view while a window is set (0: the target's own aspect).
  float projectionAspect = 0;
  /// Layers drawn: bit n set draws objects on layer n.
  uint32_t cullingMask = 0xffffffffu;

  /// The camera on the object tagged "MainCamera" (or, failing that, named "Main Camera")
  /// that is enabled and active; null when there is none.
  static Camera* main();
  /// Every enabled camera on an active object, in draw order.
  static std::vector<Camera*> allCameras();
  /// The same into `out` (cleared first), for the renderer's per-frame list.
  static void CollectCameras(std::vector<Camera*>& out);

  /// Size of what the camera draws into (target texture or screen), pixels.
  Vec2 targetSize() const;
  /// The camera's rectangle in pixels: x, y from the bottom-left, width, height.
  Vec4 pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  /// Width over height of the camera's rectangle.
  float aspect() const;

  /// World to GL view space (right-handed, looking down -z): the game's +z is flipped.
  Mat4 viewMatrix() const;
  /// View to GL clip space for `aspectRatio` (default: this camera's aspect).
  Mat4 projectionMatrix(float aspectRatio = 0) const;

  /// x, y in pixels from the bottom-left of the screen; z = metres in front of the
  /// camera (negative behind it).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  /// x, y in 0..1 across the camera's rectangle; z as above.
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  /// A screen point (x, y pixels) at z metres in front of the camera, to world space.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  /// The ray from the near plane through a screen point.
  ViewRay ScreenPointToRay(const Vec2& screen) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cc

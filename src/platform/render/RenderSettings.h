#pragma once
// Lighting and reflection settings of the world, shared by every camera. They survive
// scene loads: a scene that wants other values sets them when it is built.
#include <memory>

#include "platform/math/Math.h"
#include "platform/render/Cubemap.h"

namespace cc {

enum class ReflectionMode {
  /// Shiny surfaces reflect the sky.
  Skybox,
  /// They reflect `customReflection`; none at all while it is null.
  Custom,
};

struct RenderSettings {
  /// Light that reaches every surface from all around (sky above, ground below).
  Color ambientSky{0.36f, 0.40f, 0.48f, 1};
  Color ambientGround{0.20f, 0.19f, 0.17f, 1};
  float ambientIntensity = 1;
  SkySettings sky;
  ReflectionMode defaultReflectionMode = ReflectionMode::Skybox;
  std::shared_ptr<Cubemap> customReflection;
  float reflectionIntensity = 1;
  /// Linear distance fog. On by default: the far ground fades into the horizon and the
  /// far clip plane never shows as a line where things pop in.
  bool fog = true;
  /// Fog takes the sky's horizon colour (`fogColor` is then ignored), so fogged ground and
  /// the sky's lower band meet without a seam.
  bool fogFollowsSky = true;
  Color fogColor{0.7f, 0.78f, 0.86f, 1};
  float fogStartDistance = 80;
  /// Fog is complete here; a camera whose far plane is nearer has it end just short of the
  /// far plane instead.
  float fogEndDistance = 400;

  /// The fog colour in force (the horizon while `fogFollowsSky`).
  Color FogColor() const { return fogFollowsSky ? sky.horizon : fogColor; }
  /// Fog start and end for a camera with this far plane, metres: the end stays inside the
  /// far plane and the start before the end.
  Vec2 FogRange(float farClipPlane) const;

  /// The settings in force.
  static RenderSettings& Current();
  /// Back to the defaults (tests, a fresh run).
  static void Reset();
};

}  // namespace cc

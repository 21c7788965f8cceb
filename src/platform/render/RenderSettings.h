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
  /// Linear distance fog, off by default.
  bool fog = false;
  Color fogColor{0.7f, 0.78f, 0.86f, 1};
  float fogStartDistance = 80;
  float fogEndDistance = 400;

  /// The settings in force.
  static RenderSettings& Current();
  /// Back to the defaults (tests, a fresh run).
  static void Reset();
};

}  // namespace cc

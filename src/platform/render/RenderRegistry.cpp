/*
 * Keeps one process-wide list of enabled components for each kind the renderer walks. Each list is
 * a function-local static, built on its first call, so components may register whatever order the
 * files initialise in.
 */
#include "platform/render/RenderRegistry.h"

namespace cc::render_detail {

ComponentList<Renderer>& Renderers() {
  static ComponentList<Renderer> list;
  return list;
}
ComponentList<Camera>& Cameras() {
  static ComponentList<Camera> list;
  return list;
}
ComponentList<Light>& Lights() {
  static ComponentList<Light> list;
  return list;
}
ComponentList<ParticleSystem>& ParticleSystems() {
  static ComponentList<ParticleSystem> list;
  return list;
}
ComponentList<RadialBlur>& RadialBlurs() {
  static ComponentList<RadialBlur> list;
  return list;
}

ComponentList<SpeedLines>& SpeedLinesList() {
  static ComponentList<SpeedLines> list;
  return list;
}

}  // namespace cc::render_detail

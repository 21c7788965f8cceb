#pragma once
// Internal to the renderer: the enabled renderers, cameras, lights, particle systems and
// screen effects, kept as checked handles in the order they were enabled. Components add
// themselves in OnEnable and leave in OnDisable, so a frame walks only what is visible
// without searching the scene or allocating.
#include <algorithm>
#include <vector>

#include "platform/core/Object.h"

namespace cc {

class Renderer;
class Camera;
class Light;
class ParticleSystem;
class RadialBlur;
class SpeedLines;

namespace render_detail {

template <class T>
class ComponentList {
 public:
  void Add(T* c) {
    if (std::none_of(items.begin(), items.end(), [&](const Ref<T>& r) { return r.Get() == c; }))
      items.emplace_back(c);
  }
  void Remove(T* c) {
    std::erase_if(items, [&](const Ref<T>& r) {
      T* t = r.Get();
      return !t || t == c;
    });
  }
  /// Calls `f(T&)` for every live entry.
  template <class F>
  void ForEach(F&& f) const {
    for (const Ref<T>& r : items)
      if (T* t = r.Get()) f(*t);
  }
  size_t Size() const { return items.size(); }

 private:
  std::vector<Ref<T>> items;
};

ComponentList<Renderer>& Renderers();
ComponentList<Camera>& Cameras();
ComponentList<Light>& Lights();
ComponentList<ParticleSystem>& ParticleSystems();
ComponentList<RadialBlur>& RadialBlurs();
ComponentList<SpeedLines>& SpeedLinesList();

}  // namespace render_detail
}  // namespace cc

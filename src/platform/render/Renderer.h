#pragma once
// Something drawn in the 3D view. Switching the component off (SetEnabled(false)) or
// deactivating its object hides it. Its material is shared unless material() was called,
// which gives the renderer its own copy to change.
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/render/Material.h"

namespace cc {

class Renderer : public Component {
 public:
  Renderer() = default;
  /// A copy draws with the same material; an own material stays the original's, and the
  /// copy's first material() call makes the copy its own.
  Renderer(const Renderer& other);

  const std::shared_ptr<Material>& sharedMaterial() const { return materialRef; }
  /// Sets a shared material; a later material() copies it again.
  void SetSharedMaterial(std::shared_ptr<Material> m);
  /// The renderer's own material: the first call copies the shared one (or a default
  /// lit white one), later calls return the same copy.
  Material* material();
  /// Makes `m` the renderer's own material (no copy is taken).
  void SetMaterial(std::shared_ptr<Material> m);
  bool HasOwnMaterial() const { return own; }

  bool castShadows = true;
  bool receiveShadows = true;
  /// The band of distances from the eye, metres, in which this is drawn: from `drawFrom`
  /// up to `drawDistance` (0: as far as the camera sees). Measured to the object's place,
  /// or for a mesh laid out in runs to each run's anchor, so a fine mesh drawn up to D and
  /// its coarse stand-in drawn from D swap cell by cell. Shadows follow the same band.
  float drawFrom = 0;
  float drawDistance = 0;
  /// Whether the renderer may leave this out when it lies wholly in complete fog. Off for
  /// the backdrop (the hills at the horizon): there the sky, not fog, would show instead.
  bool cutInFog = true;

  /// World-space box around what is drawn.
  virtual Bounds bounds() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<Material> materialRef;
  bool own = false;
};

}  // namespace cc

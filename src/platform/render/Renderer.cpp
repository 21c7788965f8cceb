/*
 * Manages a renderer's material and its place in the registry, and works out a mesh renderer's
 * world box. The own flag decides whether material() must copy first: setting a shared material
 * clears it, the first copy sets it.
 */
#include "platform/render/Renderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"

namespace cc {

Renderer::Renderer(const Renderer& o)
    : Component(o),
      castShadows(o.castShadows),
      receiveShadows(o.receiveShadows),
      drawFrom(o.drawFrom),
      drawDistance(o.drawDistance),
      cutInFog(o.cutInFog),
      materialRef(o.materialRef),
      own(false) {}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  materialRef = std::move(m);
  own = false;
}

Material* Renderer::material() {
  if (!own) {
    materialRef = materialRef ? materialRef->Clone() : std::make_shared<Material>();
    own = true;
  }
  return materialRef.get();
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  materialRef = std::move(m);
  // Null does not count as an own material, so the next material() call still creates a default
  // one.
  own = materialRef != nullptr;
}

void Renderer::OnEnable() { render_detail::Renderers().Add(this); }
void Renderer::OnDisable() { render_detail::Renderers().Remove(this); }

Bounds MeshRenderer::bounds() const {
  const MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
  // Without a mesh the box shrinks to a point at the object's position.
  if (!filter || !filter->sharedMesh()) return Bounds(transform().position(), Vec3(0));
  return TransformBounds(filter->sharedMesh()->bounds, transform().localToWorldMatrix());
}

}  // namespace cc

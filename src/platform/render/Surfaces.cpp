#include "platform/render/Surfaces.h"

#include <algorithm>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/SurfaceTextures.h"
#include "platform/render/Texture.h"

namespace cc {

namespace {

struct Look {
  const char* name;
  Color color;  ///< the surface's colour on average (its picture carries the detail)
  float gloss;
  float metallic = 0;
  float specular = 0.15f;  ///< grey level of the highlight
};

Look LookOf(Surface kind) {
  switch (kind) {
    case Surface::Asphalt: return {"Asphalt", {0.22f, 0.22f, 0.24f, 1}, 0.2f};
    case Surface::Kerb: return {"Kerb", {0.85f, 0.2f, 0.18f, 1}, 0.3f};
    case Surface::Grass: return {"Grass", {0.3f, 0.52f, 0.22f, 1}, 0.1f};
    case Surface::Dirt: return {"Dirt", {0.5f, 0.38f, 0.25f, 1}, 0.1f};
    case Surface::Concrete: return {"Concrete", {0.62f, 0.62f, 0.6f, 1}, 0.2f};
    case Surface::Brick: return {"Brick", {0.62f, 0.3f, 0.22f, 1}, 0.15f};
    case Surface::Metal: return {"Metal", {0.6f, 0.62f, 0.66f, 1}, 0.7f, 0.35f, 0.5f};
    case Surface::Wood: return {"Wood", {0.55f, 0.38f, 0.2f, 1}, 0.25f};
    case Surface::Crate: return {"Crate", {0.66f, 0.48f, 0.26f, 1}, 0.25f};
    case Surface::Tread: return {"Tread", {0.08f, 0.08f, 0.08f, 1}, 0.15f};
    // Paint has a clear coat: a bright tight highlight, and it mirrors the sky a little
    // (the reflection cube draws from quality 2).
    case Surface::CarPaint: return {"CarPaint", {1, 1, 1, 1}, 0.85f, 0.12f, 0.6f};
    case Surface::Carbon: return {"Carbon", {0.12f, 0.12f, 0.13f, 1}, 0.6f, 0.05f, 0.35f};
    case Surface::Glass: return {"Glass", {0.5f, 0.65f, 0.75f, 0.45f}, 0.9f, 0.2f, 0.8f};
    case Surface::Chevron: return {"Chevron", {0.95f, 0.75f, 0.1f, 1}, 0.3f};
  }
  return {"Surface", Color::White(), 0.5f};
}

struct Entry {
  Surface kind;
  SurfaceOptions options;
  std::shared_ptr<Material> material;
};

bool SameOptions(const SurfaceOptions& a, const SurfaceOptions& b) {
  return a.tint == b.tint && a.tileMetres == b.tileMetres;
}

}  // namespace

std::shared_ptr<Material> SurfaceMaterial(Surface kind, const SurfaceOptions& options) {
  static std::vector<Entry> made;
  for (const Entry& e : made)
    if (e.kind == kind && SameOptions(e.options, options)) return e.material;
  const Look look = LookOf(kind);
  // The picture holds the surface's own colours, so the material's colour is the tint
  // alone (glass keeps its see-through alpha and blue cast, which the picture lacks).
  const Color base = kind == Surface::Glass ? look.color : Color::White();
  const Color c{base.r * options.tint.r, base.g * options.tint.g, base.b * options.tint.b, base.a * options.tint.a};
  auto material = std::make_shared<Material>(kind == Surface::Glass ? ShaderKind::Transparent : ShaderKind::Lit, c);
  material->name = look.name;
  material->SetFloat("_Glossiness", look.gloss);
  material->SetFloat("_Metallic", look.metallic);
  material->SetColor("_SpecColor", Color(look.specular, look.specular, look.specular, 1));
  // Asphalt laid by the mesh's own coordinates is a road ribbon: it gets its lane lines.
  // Laid by world position the lines would run along the world's axes, so it goes without.
  material->mainTexture = SurfaceTexture(kind, kind == Surface::Asphalt && options.tileMetres <= 0);
  material->worldTileMetres = std::max(options.tileMetres, 0.0f);
  made.push_back({kind, options, material});
  return material;
}

}  // namespace cc

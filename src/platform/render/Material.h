#pragma once
// How a surface looks: a shading kind, named colour and number properties and a texture.
// Materials are shared assets: renderers hold them by shared pointer, and a renderer that
// wants its own look takes a copy (Renderer::material()).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/Math.h"

namespace cc {

class Texture;

enum class ShaderKind {
  /// Diffuse and specular light from the sun and point lights, shadows, environment
  /// reflection at high quality, plus "_EmissionColor".
  Lit,
  /// "_Color" × texture, no light or shadow.
  Unlit,
  /// Lit, blended by alpha ("_Color".a × texture alpha), drawn after everything opaque,
  /// nearest last; casts no shadow.
  Transparent,
  /// Glows: "_Color" × texture + "_EmissionColor", no light or shadow (lamps, markers).
  Emissive,
};

class Material {
 public:
  explicit Material(ShaderKind shader = ShaderKind::Lit, const Color& color = Color::White());
  /// A copy with the same properties (what a renderer's own material starts from).
  std::shared_ptr<Material> Clone() const;

  std::string name;
  ShaderKind shader;
  std::shared_ptr<Texture> mainTexture;
  Vec2 mainTextureScale{1, 1};
  Vec2 mainTextureOffset{0, 0};
  /// Draws both faces of each triangle (glass panes, flags).
  bool doubleSided = false;
  /// > 0: the texture is laid by world position, one repeat every this many metres,
  /// projected along the axis the face looks most along (the ground and roads take x and z,
  /// walls their width and height), so long meshes never stretch it; 0: mesh coordinates.
  /// `mainTextureScale` and `mainTextureOffset` apply on top.
  float worldTileMetres = 0;

  /// The "_Color" property.
  Color color() const { return baseColor; }
  void SetColor(const Color& c) { baseColor = c; }

  /// Named colour properties. "_Color", "_SpecColor" and "_EmissionColor" always exist;
  /// any other name exists once set. An unknown name reads as transparent black.
  void SetColor(const std::string& property, const Color& c);
  Color GetColor(const std::string& property) const;
  /// Named numbers: "_Glossiness" (0..1, 0.5), "_Metallic" (reflection strength 0..1, 0)
  /// always exist; others once set. An unknown name reads as 0.
  void SetFloat(const std::string& property, float value);
  float GetFloat(const std::string& property) const;
  bool HasProperty(const std::string& property) const;

  // Fast reads for the renderer.
  const Color& specColor() const { return specularColor; }
  const Color& emissionColor() const { return emission; }
  float glossiness() const { return gloss; }
  float metallic() const { return metal; }

 private:
  Color baseColor;
  Color specularColor{0.15f, 0.15f, 0.15f, 1};
  Color emission{0, 0, 0, 1};
  float gloss = 0.5f;
  float metal = 0;
  std::vector<std::pair<std::string, Color>> extraColors;
  std::vector<std::pair<std::string, float>> extraFloats;
};

}  // namespace cc

/*
 * Properties live in two tiers: built-in names map to fields the renderer reads directly, and
 * other names go into short lists searched in order. Setters, getters and HasProperty each repeat
 * the built-in names, so a new one must be added to all that apply. Colours and numbers have
 * separate lists, so one name can exist in both.
 */
#include "platform/render/Material.h"

namespace cc {

Material::Material(ShaderKind s, const Color& c) : shader(s), baseColor(c) {}

// The copy's properties are its own, but mainTexture still points to the same texture.
std::shared_ptr<Material> Material::Clone() const { return std::make_shared<Material>(*this); }

void Material::SetColor(const std::string& property, const Color& c) {
  if (property == "_Color") {
    baseColor = c;
  } else if (property == "_SpecColor") {
    specularColor = c;
  } else if (property == "_EmissionColor") {
    emission = c;
  } else {
    // Overwriting in place keeps each name in the list once.
    for (auto& [name, value] : extraColors)
      if (name == property) {
        value = c;
        return;
      }
    extraColors.emplace_back(property, c);
  }
}

Color Material::GetColor(const std::string& property) const {
  if (property == "_Color") return baseColor;
  if (property == "_SpecColor") return specularColor;
  if (property == "_EmissionColor") return emission;
  for (auto& [name, value] : extraColors)
    if (name == property) return value;
  return Color::Clear();
}

void Material::SetFloat(const std::string& property, float v) {
  if (property == "_Glossiness") {
    gloss = v;
  } else if (property == "_Metallic") {
    metal = v;
  } else {
    for (auto& [name, value] : extraFloats)
      if (name == property) {
        value = v;
        return;
      }
    extraFloats.emplace_back(property, v);
  }
}

float Material::GetFloat(const std::string& property) const {
  if (property == "_Glossiness") return gloss;
  if (property == "_Metallic") return metal;
  for (auto& [name, value] : extraFloats)
    if (name == property) return value;
  return 0;
}

// Does not tell the kind: "_Metallic" is true here, yet GetColor("_Metallic") gives
// Color::Clear().
bool Material::HasProperty(const std::string& property) const {
  if (property == "_Color" || property == "_SpecColor" || property == "_EmissionColor" ||
      property == "_Glossiness" || property == "_Metallic")
    return true;
  for (auto& [name, _] : extraColors)
    if (name == property) return true;
  for (auto& [name, _] : extraFloats)
    if (name == property) return true;
  return false;
}

}  // namespace cc

#pragma once
// Procedural pieces the cars are built from: every panel is a subdivided box, so a dent
// bends it smoothly, and shaped boxes stand in for sloped cabins and windscreens.
#include <memory>

#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

namespace content::carmesh {

/// Metres of panel per grid cell: fine enough that a dent of 20 cm reads as a dent.
inline constexpr float kCell = 0.13f;

/// A box of `size` split into cells of about kCell.
std::shared_ptr<cc::Mesh> Panel(const cc::Vec3& size);
/// A box whose top is narrowed to `topWidth` and shortened to `topLength` (shares of the
/// bottom) and moved forward by `topShift` metres: a cabin with sloped pillars.
std::shared_ptr<cc::Mesh> Cabin(const cc::Vec3& size, float topWidth, float topLength, float topShift);
/// A tyre, a rim and a spoke cross, each turned to roll about the x axis.
std::shared_ptr<cc::Mesh> Tyre(float radius, float width);
std::shared_ptr<cc::Mesh> Rim(float radius, float width);
std::shared_ptr<cc::Mesh> Spokes(float radius, float width);
/// Turns every vertex and normal of `mesh` by `rotation`.
void RotateMesh(cc::Mesh& mesh, const cc::Quat& rotation);

}  // namespace content::carmesh

#pragma once
// Procedural meshes: the game builds its cars, rings, props and ground from these.
// Every shape is centred on its own origin, has normals, uvs and bounds, and uses the
// clockwise front-face winding of Mesh.
#include <memory>

#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

namespace cc::MeshBuilders {

/// A box of `size` metres whose faces are split into a grid of `segments` quads along x, y
/// and z (at least 1 each). Faces have their own vertices, so edges stay sharp after a
/// dent and RecalculateNormals. Car bodies are built from these.
std::shared_ptr<Mesh> Box(const Vec3& size, const glm::ivec3& segments = {1, 1, 1});
/// A sphere from `segments` slices around y and `rings` bands from pole to pole.
std::shared_ptr<Mesh> Sphere(float radius, int segments = 24, int rings = 16);
/// A closed cylinder along y, `height` tall, centred on the origin.
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);
/// A ring in the x-y plane (its hole looks along z, so a car drives through it along z):
/// `majorRadius` to the middle of the tube, `minorRadius` of the tube.
std::shared_ptr<Mesh> Torus(float majorRadius, float minorRadius, int majorSegments = 48,
                            int minorSegments = 16);
/// A flat grid in the x-z plane facing up, `width` along x by `depth` along z.
std::shared_ptr<Mesh> Plane(float width, float depth, int segmentsX = 1, int segmentsZ = 1);
/// A camera-facing unit quad in the x-y plane, facing -z (towards a camera looking along +z).
std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);

}  // namespace cc::MeshBuilders

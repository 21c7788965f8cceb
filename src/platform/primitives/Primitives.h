#pragma once
// Ready-made solid shapes: an object with a mesh, the default material, a renderer and the
// collider of the same shape. Authoring tools mark positions with them and test scenes
// build quick obstacles. Sizes: cube 1 m, sphere 1 m across, cylinder 1 m across and 2 m
// tall along y, plane 10 × 10 m in x-z facing up; each centred on its origin.
#include "platform/core/GameObject.h"

namespace cc {

enum class PrimitiveType { Cube, Sphere, Cylinder, Plane };

/// Creates the shape in the active scene (or the scene being built), named after the type
/// ("Cube", "Sphere", "Cylinder", "Plane"). The collider is a box for the cube, a sphere for
/// the sphere, a convex mesh of the cylinder's own triangles for the cylinder, and the
/// plane's triangles for the plane. No rigid body: add one to make it move.
GameObject* CreatePrimitive(PrimitiveType type);

}  // namespace cc

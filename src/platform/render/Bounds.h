#pragma once
// Boxes for meshes and renderers. The box type itself is the one colliders use, so a
// renderer's bounds and a collider's bounds are the same kind of value.
#include "platform/math/Math.h"
#include "platform/physics/Bounds.h"

namespace cc {

/// The axis-aligned box around `local` after `matrix` (scale, rotation, translation).
Bounds TransformBounds(const Bounds& local, const Mat4& matrix);

}  // namespace cc

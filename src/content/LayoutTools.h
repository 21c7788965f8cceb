#pragma once
// The level layout builders as `crashcourse tools` operations. They work on drafts: JSON
// files of placed objects (name, pos, rot, scale, an optional box mesh, children) that a
// designer writes or that an operation writes back, on career level files and on prop
// layout assets. Operations that cast rays can first load a scene, so objects drop onto
// its ground.
//
// A draft node: {"name": "Barrel.01", "pos": [x, y, z], "rot": [x, y, z], "scale": [x, y, z],
// "mesh": [w, h, d], "solid": true, "children": [...]}; every field but "name" may be left out.
namespace content {

/// Adds the operations to the tools command (idempotent).
void RegisterLayoutTools();

}  // namespace content

#pragma once
// A level's merged meshes (its roads, kerbs, terrain) reach across the whole level, so as
// one draw each the rasteriser would shade every vertex of them in every view and every
// shadow map, most of it out of sight. Cut into runs of consecutive triangles that each
// stay within a small box, they can be culled run by run; the runs keep the triangles'
// order, so what is drawn looks exactly as before. No GL here.
#include <cstdint>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Math.h"

namespace cc {

struct MeshChunk {
  /// Where the run starts in the index list, and how many indices it has.
  uint32_t firstIndex = 0, indexCount = 0;
  /// Box around the run's triangles, in the mesh's own space.
  Bounds bounds;
  /// The point whose distance from the eye says whether the run falls in its renderer's
  /// draw band (mesh space). A fine mesh and its coarse stand-in laid out in the same cells
  /// share their anchors, so exactly one of the two draws each cell.
  Vec3 anchor{0, 0, 0};
};

/// Whether `run` covers whole triangles inside an index list of `indexCount` entries.
inline bool RunFitsIndices(const MeshChunk& run, size_t indexCount) {
  return run.firstIndex % 3 == 0 && run.indexCount % 3 == 0 && static_cast<size_t>(run.firstIndex) + run.indexCount <= indexCount;
}

struct MeshChunkSettings {
  /// Meshes with fewer triangles are drawn whole: the cull would cost more than it saves.
  int minTriangles = 1024;
  /// A run ends before its box would grow past this many metres on any axis.
  float span = 40;
  /// Meshes whose runs would average fewer triangles than this (triangles in no spatial
  /// order) are drawn whole rather than as many tiny draws.
  int minAverageTriangles = 48;
};

/// Fills `chunks` with the runs of `triangles` (three indices each into `vertices`), or
/// empties it when the mesh is small, fits in one run, or has no spatial order to use. The
/// vector's storage is reused, so a mesh re-sent every frame (skid marks) allocates nothing.
void PlanMeshChunks(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& triangles, const Bounds& meshBounds,
                    std::vector<MeshChunk>& chunks, const MeshChunkSettings& settings = {});

}  // namespace cc

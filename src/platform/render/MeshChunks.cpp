/*
 * Cuts a mesh's index list into consecutive runs in one greedy pass, growing a box until the next
 * triangle would overstretch it. Meshes that gain nothing from cutting end with an empty list,
 * decided either up front or once the runs are counted. Triangles are never reordered.
 */
#include "platform/render/MeshChunks.h"

#include <algorithm>

namespace cc {

void PlanMeshChunks(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& triangles, const Bounds& meshBounds,
                    std::vector<MeshChunk>& chunks, const MeshChunkSettings& settings) {
  chunks.clear();
  const size_t triangleCount = triangles.size() / 3;
  if (triangleCount < static_cast<size_t>(std::max(settings.minTriangles, 1))) return;
  const Vec3 size = meshBounds.size();
  if (std::max({size.x, size.y, size.z}) <= settings.span) return;
  Vec3 lo(0), hi(0);
  MeshChunk current;
  auto close = [&]() {
    current.bounds.SetMinMax(lo, hi);
    current.anchor = current.bounds.center;
    chunks.push_back(current);
  };
  for (size_t t = 0; t < triangleCount; ++t) {
    const Vec3& a = vertices[triangles[3 * t]];
    const Vec3& b = vertices[triangles[3 * t + 1]];
    const Vec3& c = vertices[triangles[3 * t + 2]];
    const Vec3 triLo = glm::min(a, glm::min(b, c)), triHi = glm::max(a, glm::max(b, c));
    if (current.indexCount > 0) {
      const Vec3 grown = glm::max(hi, triHi) - glm::min(lo, triLo);
      if (std::max({grown.x, grown.y, grown.z}) <= settings.span) {
        lo = glm::min(lo, triLo), hi = glm::max(hi, triHi);
        current.indexCount += 3;
        continue;
      }
      close();
    }
    current.firstIndex = static_cast<uint32_t>(3 * t);
    current.indexCount = 3;
    lo = triLo, hi = triHi;
  }
  // The loop closes a run only when the next one starts, so the last is still open here; the first
  // early return guarantees it holds a triangle.
  close();
  // With a minimum average of 48, 30 runs need at least 1440 triangles.
  if (chunks.size() < 2 || triangleCount < chunks.size() * static_cast<size_t>(std::max(settings.minAverageTriangles, 1)))
    chunks.clear();
}

}  // namespace cc

#pragma once
// The arithmetic of a dent, kept apart from the components so the benchmark and the tests
// can run it on bare vertex arrays.
//
// One impact of magnitude M has the reach exponent k = (√M × 0.5)^1.5. A point at distance
// d from the impact has the falloff f(d) = 0.001 × k / d^k; it is moved only when
// f(d) > 0.001, that is when d < k^(1/k) (the reach, never more than e^(1/e) ≈ 1.445 m),
// and with the weight w(d) = min(0.01 × k, f(d)). The vertex loops test the squared
// distance against the squared reach before paying for the power, and skip a whole mesh
// whose bounds lie out of reach.
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Math.h"

namespace vehicle {

/// The working and initial vertex positions of one damaged mesh, in the mesh's own space.
/// `bounds` holds every working position (it only grows between repairs), so a mesh out of
/// reach of an impact can be skipped without visiting its vertices.
struct meshVerts {
  std::vector<cc::Vec3> verts;
  std::vector<cc::Vec3> initialVerts;
  cc::Bounds bounds;

  meshVerts() = default;
  explicit meshVerts(const std::vector<cc::Vec3>& positions);
  /// Working positions back to the initial ones (element by element, no reallocation).
  void Restore();
  void RecalculateBounds();
};

/// The falloff of one impact.
struct Falloff {
  float k = 0;
  /// Squared distance beyond which f(d) ≤ 0.001, with a hair of slack so that the exact
  /// test below decides the points right at the edge.
  float reachSq = 0;

  static Falloff ForMagnitude(float magnitude);
  /// Reach exponent of an impact of magnitude `magnitude`.
  static float K(float magnitude);
  /// f(d); infinite at d = 0 (for k > 0).
  float F(float distance) const;
  float Weight(float f) const { return std::min(0.01f * k, f); }
  /// The distance where f falls to 0.001: k^(1/k) (0 for k = 0).
  float Reach() const;
};

/// What one deformation of a render mesh needs, all in the mesh's own space except where
/// said.
struct MeshDent {
  cc::Vec3 point{0, 0, 0};   ///< impact point
  cc::Vec3 push{0, 0, 0};    ///< Tc: the force's direction with length at most k
  cc::Vec3 direction{0, 0, 1};  ///< v̂, the force's unit direction (world axes)
  float scale = 0;           ///< s × m: surface factor times mass factor
  /// Carry vertices into the seam keeper's space for the projection term (`meshToSeam`).
  bool useSeam = false;
  cc::Mat4 meshToSeam{1.0f};
  bool seamless = false;
  bool perlin = true;
};

/// Dents `mesh` by `dent` with falloff `falloff`; true when a vertex moved. Allocates
/// nothing. Render meshes get the projection and noise terms; with `collision` set the
/// vertices just move by Tc × s × w × m.
bool DentVertices(meshVerts& mesh, const MeshDent& dent, const Falloff& falloff, bool collision);

/// Surface factor s: clamp(normal · v̂, 0, 1) × ((centre − point)̂ · v̂ + 1) × 0.5.
float SurfaceFactor(const cc::Vec3& surfaceNormal, const cc::Vec3& forceDirection, const cc::Vec3& carPosition,
                    const cc::Vec3& damagePoint);

}  // namespace vehicle

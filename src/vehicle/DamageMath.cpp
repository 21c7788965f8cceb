/*
 * Turns the magnitude of an impact into a falloff and moves the mesh vertices within its reach. A
 * caller builds one Falloff with ForMagnitude, works out the surface factor and then runs
 * DentVertices once per mesh. Tests go from cheap to dear: the whole box, the squared distance,
 * then the exact falloff.
 */
#include "vehicle/DamageMath.h"

#include <cmath>
#include <limits>

#include "platform/core/Random.h"

namespace vehicle {

using namespace cc;

meshVerts::meshVerts(const std::vector<Vec3>& positions) : verts(positions), initialVerts(positions) {
  RecalculateBounds();
}

void meshVerts::Restore() {
  for (size_t i = 0; i < verts.size() && i < initialVerts.size(); ++i) verts[i] = initialVerts[i];
  RecalculateBounds();
}

void meshVerts::RecalculateBounds() {
  if (verts.empty()) {
    bounds = Bounds();
    return;
  }
  Vec3 lo = verts[0], hi = verts[0];
  for (const Vec3& v : verts) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds.SetMinMax(lo, hi);
}

float Falloff::K(float magnitude) {
  // Written as a negation so that NaN also ends up as 0, which makes DentVertices return at once.
  if (!(magnitude > 0)) return 0;
  // Magnitude 4 gives k = 1 and a reach of 1 m; magnitude 16 gives 2^1.5, about 2.83.
  return std::pow(std::sqrt(magnitude) * 0.5f, 1.5f);
}

Falloff Falloff::ForMagnitude(float magnitude) {
  Falloff f;
  f.k = K(magnitude);
  const float reach = f.Reach();
  f.reachSq = reach * reach * 1.001f + 1e-6f;
  return f;
}

float Falloff::F(float distance) const { return 0.001f * k / std::pow(distance, k); }

float Falloff::Reach() const { return k > 0 ? std::pow(k, 1.0f / k) : 0.0f; }

float SurfaceFactor(const Vec3& surfaceNormal, const Vec3& forceDirection, const Vec3& carPosition,
                    const Vec3& damagePoint) {
  // A hit along the normal and towards the car's centre scores 1 × (1 + 1) × 0.5 = 1; a force at
  // right angles to the line to the centre halves that.
  return Clamp(Dot(surfaceNormal, forceDirection), 0.0f, 1.0f) *
         (Dot(Normalized(carPosition - damagePoint), forceDirection) + 1) * 0.5f;
}

namespace {
inline Vec3 ProjectOnto(const Vec3& v, const Vec3& onto) {
  const float len = glm::dot(onto, onto);
  // A vertex at the origin has no direction to project on, and the division would blow up.
  if (len < std::numeric_limits<float>::min()) return Vec3(0);
  return onto * (glm::dot(v, onto) / len);
}
}  // namespace

bool DentVertices(meshVerts& mesh, const MeshDent& dent, const Falloff& falloff, bool collision) {
  if (falloff.k <= 0 || mesh.verts.empty()) return false;
  // A mesh whose box lies out of reach keeps every vertex.
  if (mesh.bounds.SqrDistance(dent.point) > falloff.reachSq) return false;
  bool moved = false;
  // Starts from the old box because skipped vertices never reach the min and max below; the box
  // must still hold them.
  Vec3 lo = mesh.bounds.min(), hi = mesh.bounds.max();
  Vec3* v = mesh.verts.data();
  const size_t n = mesh.verts.size();
  for (size_t i = 0; i < n; ++i) {
    Vec3& x = v[i];
    const Vec3 delta = x - dent.point;
    const float dSq = glm::dot(delta, delta);
    if (dSq > falloff.reachSq) continue;
    const float f = falloff.F(std::sqrt(dSq));
    // At distance 0 the falloff is infinite and passes; Weight then caps it at 0.01 × k.
    if (!(f > 0.001f)) continue;
    const float w = falloff.Weight(f);
    moved = true;
    if (collision) {
      x += dent.push * (dent.scale * w);
    } else {
      Vec3 q(0), source = x;
      if (dent.useSeam) {
        source = Vec3(dent.meshToSeam * Vec4(x, 1));
        q = ProjectOnto(dent.direction, source);
      } else if (!dent.seamless) {
        q = ProjectOnto(dent.direction, x);
      }
      // With no projection term the noise has nothing to scale.
      const bool projects = dent.useSeam || !dent.seamless;
      const float noise = dent.perlin && projects ? 1 + PerlinNoise(source.x * 100, source.y * 100) : 1;
      x += (dent.push - q * noise) * (dent.scale * w);
    }
    lo = glm::min(lo, x);
    hi = glm::max(hi, x);
  }
  if (moved) mesh.bounds.SetMinMax(lo, hi);
  return moved;
}

}  // namespace vehicle

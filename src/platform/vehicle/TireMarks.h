#pragma once
// Skid marks. Every sliding wheel lays a dark strip on the ground through its tyre-mark
// generator; all strips of a scene live in one mesh (the "TireMarks" object, made on first
// use) of fixed size whose oldest segments are reused, so marking allocates nothing once
// the mesh exists.
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cc {

class Mesh;
class Wheel;

/// The scene's mark mesh.
class TireMarkMesh : public Component {
 public:
  /// Segments kept before the oldest are reused.
  static constexpr int kMaxSegments = 1500;

  /// The scene's mark mesh, created when missing.
  static TireMarkMesh& Get();
  /// Adds a strip segment from `from` to `to` lying on a surface with normal `normal`,
  /// `width` metres wide, with the darkness `intensity` (0..1). Returns the segment index.
  int AddSegment(const Vec3& from, const Vec3& to, const Vec3& normal, float width, float intensity);
  int segmentCount() const { return used; }

  void Awake() override;

 private:
  std::shared_ptr<Mesh> mesh;
  int next = 0;
  int used = 0;
};

/// On a wheel: lays marks while it slides.
class TireMarkCreate : public Component {
 public:
  /// Slip speed (m/s) above which a wheel leaves a mark; a sliding tyre always does.
  float minSlip = 3;
  /// Strip width; 0 uses the wheel's width.
  float markWidth = 0;
  /// Marks laid by this wheel.
  int segments = 0;

  void Awake() override;
  void FixedUpdate() override;

 private:
  Ref<Wheel> wheel;
  Ref<TireMarkMesh> marks;
  bool marking = false;
  Vec3 lastPoint{0, 0, 0};
};

}  // namespace cc

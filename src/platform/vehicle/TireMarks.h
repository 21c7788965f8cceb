#pragma once
// Skid marks. Every sliding wheel lays a dark strip on the ground through its tyre-mark
// generator; all strips of a scene live in one mesh (the "TireMarks" object, made on first
// use) of fixed size whose oldest segments are reused, so marking allocates nothing once
// the mesh exists.
//
// The physics step decides whether a wheel slides; the strip itself is laid once a frame
// under the wheel as it is drawn between steps, and its newest piece reaches right up to
// the tyre, so the mark neither trails nor runs ahead of the drawn wheel.
#include <cstdint>
#include <memory>
#include <vector>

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
  /// Lays segment `index` again with new ends, if it still holds what was laid as number
  /// `serial` (serialOf right after AddSegment); false once the slot went to a newer mark.
  bool UpdateSegment(int index, uint64_t serial, const Vec3& from, const Vec3& to, const Vec3& normal,
                     float width, float intensity);
  /// Number of the mark now in slot `index`: every AddSegment gets a new one.
  uint64_t serialOf(int index) const;
  int segmentCount() const { return used; }

  void Awake() override;

 private:
  void WriteSegment(int index, const Vec3& from, const Vec3& to, const Vec3& normal, float width,
                    float intensity);
  std::shared_ptr<Mesh> mesh;
  std::vector<uint64_t> serials;
  uint64_t lastSerial = 0;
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
  /// Marks laid by this wheel (the piece still growing under the tyre is not counted).
  int segments = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  /// Once a frame: extends the strip to the drawn tyre.
  void Lay();
  Ref<Wheel> wheel;
  Ref<TireMarkMesh> marks;
  // Set by the physics step.
  bool wantMark = false;
  float markIntensity = 0;
  // The strip as drawn.
  bool marking = false;
  Vec3 lastPoint{0, 0, 0};
  int openSegment = -1;  // the piece from lastPoint to the tyre, rewritten each frame
  uint64_t openSerial = 0;
};

}  // namespace cc

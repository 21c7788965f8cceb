#pragma once
// A visible piece of a suspension: a strut or arm that reaches from where it is mounted to
// a point on a connected object (usually the wheel), or a hub that moves with it. The
// damage model shifts `connectPoint`, which bends the piece; repair puts it back.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cc {

class SuspensionPart : public Component {
 public:
  /// The object the far end follows.
  Ref<Transform> connectObj;
  /// A hub moves with the connected object instead of reaching to it.
  bool isHub = false;
  /// Part of a solid axle shared by two wheels (not bent on its own).
  bool solidAxle = false;
  /// Point on the connected object, in its own space, the far end reaches to.
  Vec3 connectPoint{0, 0, 0};
  /// `connectPoint` when the car was built.
  Vec3 initialConnectPoint{0, 0, 0};
  /// Stretches along its z axis to span the distance: its z scale becomes the length in
  /// metres, so its mesh should run from 0 to 1 along z.
  bool stretchToFit = true;

  void Awake() override;
  void LateUpdate() override;

 private:
  Vec3 hubOffset{0, 0, 0};
  Vec3 initialScale{1, 1, 1};
};

}  // namespace cc

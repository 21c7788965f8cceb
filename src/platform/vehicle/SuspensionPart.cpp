#include "platform/vehicle/SuspensionPart.h"

#include "platform/core/GameObject.h"

namespace cc {

void SuspensionPart::Awake() {
  initialConnectPoint = connectPoint;
  initialScale = transform().localScale();
  if (Transform* target = connectObj.Get()) hubOffset = transform().position() - target->position();
}

void SuspensionPart::LateUpdate() {
  Transform* target = connectObj.Get();
  if (!target) return;
  Transform& t = transform();
  if (isHub) {
    t.SetPosition(target->position() + hubOffset);
    return;
  }
  const Vec3 far = target->TransformPoint(connectPoint);
  const Vec3 along = far - t.position();
  const float length = Magnitude(along);
  if (length < 1e-4f) return;
  // Struts mostly run along the suspension's up axis, so its forward serves as the roll
  // reference (an up reference parallel to the strut would leave the roll undefined).
  const Transform* parent = t.parent();
  const Vec3 reference = parent ? parent->forward() : kVecForward;
  t.SetRotation(LookRotation(along / length, reference));
  if (stretchToFit) t.SetLocalScale(Vec3(initialScale.x, initialScale.y, length));
}

}  // namespace cc

/*
 * Projects the object's position late in each frame, keeps it for screenPos(), and places the pin
 * from it, in the parent rect's local space when there is a parent.
 */
#include "world/WorldToScreenPoint.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

using namespace cc;

void WorldToScreenPoint::LateUpdate() {
  Camera* camera = camera_.Get();
  if (!camera) camera = Camera::main();
  ui::Image* pin = image.Get();
  if (!camera || !pin) return;
  screen = camera->WorldToScreenPoint(transform().position());
  // Behind the camera the projection mirrors through the centre: hide the pin there.
  pin->gameObject().SetActive(screen.z > 0);
  ui::RectTransform& rect = pin->rectTransform();
  ui::RectTransform* parent = rect.parentRect();
  if (!parent) {
    rect.anchoredPosition = {screen.x, screen.y};
    return;
  }
  Vec2 local;
  if (!parent->ScreenToLocal({screen.x, screen.y}, local)) return;
  // Anchoring at the parent's pivot makes anchoredPosition count from the same origin as the local
  // point.
  rect.SetAnchors(parent->pivot, parent->pivot);
  rect.anchoredPosition = local;
}

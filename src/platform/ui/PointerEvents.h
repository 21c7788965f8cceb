#pragma once
// What a press, release, click or drag tells the widget it reaches, and the interfaces a
// component implements to receive them. Events go to the topmost widget under the pointer
// and bubble up its parents to the first component that handles that kind.
#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace cc {
class GameObject;
}

namespace cc::ui {

/// Pointer ids: the mouse's left button is -1 (right -2, middle -3); touches use their
/// finger id (0, 1, ...).
inline constexpr int kMousePointerId = -1;

struct PointerEventData {
  int pointerId = kMousePointerId;
  /// Screen pixels, bottom-left origin.
  Vec2 position{0, 0};
  /// Movement since the previous event of this pointer, pixels.
  Vec2 delta{0, 0};
  Vec2 pressPosition{0, 0};
  bool dragging = false;
  /// The object that received the press (its click handler), and the one being dragged.
  Ref<GameObject> pointerPress;
  Ref<GameObject> pointerDrag;
  /// Topmost object under the pointer at this event.
  Ref<GameObject> pointerCurrentRaycast;
  /// Set by a handler that took the event for itself.
  bool used = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& event) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& event) = 0;
};
/// Press and release on the same object.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& event) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& event) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& event) = 0;
};
/// A drag starts once the pointer moved EventSystem::dragThreshold pixels while pressed.
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& event) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& event) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& event) = 0;
};

}  // namespace cc::ui

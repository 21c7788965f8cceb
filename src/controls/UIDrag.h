#pragma once
// A drag area of the HUD: dragging across it turns the orbit camera's view around the car.
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace cc {
class OrbitCamera;
}

class UIDrag : public cc::Component, public cc::ui::IBeginDragHandler, public cc::ui::IDragHandler, public cc::ui::IEndDragHandler {
 public:
  cc::Ref<cc::OrbitCamera> Camera_;
  bool isPressing = false;

  void Awake() override;
  void OnBeginDrag(cc::ui::PointerEventData& e) override;
  void OnDrag(cc::ui::PointerEventData& e) override;
  void OnEndDrag(cc::ui::PointerEventData& e) override;
};

/*
 * Passes each drag event's pointer movement to an orbit camera, which Awake looks up unless one is
 * already assigned, and tracks the press state.
 */
#include "controls/UIDrag.h"

#include "platform/core/GameObject.h"
#include "platform/vehicle/OrbitCamera.h"

void UIDrag::Awake() {
  if (!Camera_) Camera_ = cc::FindObjectOfType<cc::OrbitCamera>(true);
}

void UIDrag::OnBeginDrag(cc::ui::PointerEventData&) { isPressing = true; }

void UIDrag::OnDrag(cc::ui::PointerEventData& e) {
  isPressing = true;
  if (cc::OrbitCamera* camera = Camera_.Get()) camera->OnDrag(e.delta);
}

void UIDrag::OnEndDrag(cc::ui::PointerEventData&) { isPressing = false; }

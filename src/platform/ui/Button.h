#pragma once
// A push button: a press and release on it runs onClick once, if it is interactable.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace cc::ui {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  /// What a click does: runs onClick when interactable. Returns whether it ran.
  bool Press();

  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace cc::ui

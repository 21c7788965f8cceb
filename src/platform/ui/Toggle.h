#pragma once
// An on/off switch (automatic gearbox). A click flips it; `graphic` (the check mark) is
// enabled exactly while it is on.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace cc::ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<Graphic> graphic;
  /// In a group at most one toggle is on (see ToggleGroup).
  Ref<ToggleGroup> group;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return on; }
  /// Raises onValueChanged when the state changes.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  void Start() override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  bool on = true;
};

}  // namespace cc::ui

#pragma once
// Keeps at most one of its toggles on: switching one on switches the others off.
#include "platform/core/Component.h"

namespace cc::ui {

class Toggle;

class ToggleGroup : public Component {
 public:
  /// False: the toggle that is on cannot be switched off by clicking it.
  bool allowSwitchOff = false;

  /// Switches every other toggle of this group off (with notification).
  void NotifyToggleOn(Toggle& toggle);
  bool AnyTogglesOn() const;
};

}  // namespace cc::ui

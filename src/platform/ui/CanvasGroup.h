#pragma once
// Fades and locks a whole branch of the UI: its alpha multiplies the alpha of every widget
// below, and `interactable` / `blocksRaycasts` switch the branch's controls off.
#include "platform/core/Component.h"

namespace cc {
class GameObject;
}

namespace cc::ui {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  /// False: buttons, sliders and toggles below ignore the pointer (and draw disabled).
  bool interactable = true;
  /// False: nothing below is hit by the pointer; presses fall through to what lies under.
  bool blocksRaycasts = true;
  /// True: groups above this one are ignored.
  bool ignoreParentGroups = false;

  /// Combined effect of every enabled group on `go` and its parents.
  struct Effect {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect Combined(const GameObject& go);
};

}  // namespace cc::ui

#pragma once
// Routes the pointer (mouse, touches) to the UI before the game sees it: finds the topmost
// widget under each press, sends press / release / click / drag events up its parents, and
// answers whether a pointer is over the UI, so a press on a HUD button is not also taken as
// a drive input. The input module feeds it; tests may call it directly.
//
// Hit testing: the topmost Graphic with raycastTarget whose (possibly rotated) rectangle
// contains the point, in the order of BuildDrawList(), skipping widgets below a canvas
// group with blocksRaycasts false or alpha 0 (an invisible panel cannot be aimed at). A
// widget whose own colour is transparent still catches presses (invisible touch areas).
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiDrawList.h"

namespace cc::ui {

class Graphic;

struct UiRaycastHit {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  int sortingOrder = 0;
  int depth = 0;  // position in the drawing order; higher is on top
};

class EventSystem : public EngineSystem {
 public:
  /// Pixels the pointer moves while pressed before a drag begins.
  float dragThreshold = 10.0f;

  /// The event system of the running engine, or null when none is installed.
  static EventSystem* Current();

  /// A pointer went down at `screen` (pixels, bottom-left origin). Returns true when it
  /// landed on the UI (any raycast target), which then owns it until it goes up.
  bool PointerDown(int pointerId, Vec2 screen);
  /// The pointer moved (pressed or hovering).
  void PointerMove(int pointerId, Vec2 screen);
  /// The pointer went up. Returns true when its press had landed on the UI.
  bool PointerUp(int pointerId, Vec2 screen);
  /// The pointer vanished (touch cancelled, window lost focus): release without a click.
  void PointerCancel(int pointerId);

  /// True when `pointerId` is over a UI widget now, or its current press began on one.
  /// The mouse is kMousePointerId; touches use their finger id.
  static bool IsPointerOverUI(int pointerId = kMousePointerId);
  bool PointerOverUI(int pointerId) const;

  /// Every raycast target under `screen`, topmost first.
  std::vector<UiRaycastHit> RaycastAll(Vec2 screen) const;
  /// The topmost object hit, or null.
  GameObject* RaycastTop(Vec2 screen) const;

  /// Presses and releases the pointer at the centre of `go`'s rectangle, as a player's tap
  /// would: whatever lies on top there receives it. Returns false (and logs why) when `go`
  /// is not active, not on screen or covered by another widget at that point.
  bool Tap(const GameObject& go, int pointerId = kMousePointerId);
  /// Where a tap on `go` lands (its rectangle's centre) when it would reach `go` or one of
  /// its children; false (and an error line saying why) otherwise.
  bool TapPosition(const GameObject& go, Vec2& at) const;
  /// Tap on the active object named `objectName` (GameObject::Find).
  bool TapObject(const std::string& objectName, int pointerId = kMousePointerId);

  /// Forgets every pointer (scene change, window focus lost): presses end without clicks.
  void ResetPointers();
  void SceneActivated(Scene&) override { ResetPointers(); }

 private:
  // The draw list hit testing walks, kept so a pointer event allocates nothing.
  mutable std::vector<UiDrawItem> raycastItems;
  struct PointerState {
    Vec2 position{0, 0};
    bool pressed = false;
    bool pressOnUI = false;
    bool eligibleForClick = false;
    PointerEventData data;
    Ref<GameObject> hovered;
  };
  void UpdateHover(PointerState& p, GameObject* top);
  std::map<int, PointerState> pointers;
};

/// Adds the event system to the running engine (once) and returns it.
EventSystem* InstallEventSystem();

}  // namespace cc::ui

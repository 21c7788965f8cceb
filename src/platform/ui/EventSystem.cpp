/*
 * Turns raw pointer positions into widget events. RaycastTop finds the uppermost widget at a
 * point, FindHandler climbs from it to the object that takes a given kind of event, and Execute
 * calls the handlers there. A press stores its owner and its drag target in the PointerState of
 * that pointer id; later moves, the release or a cancel read them back, so a drag keeps going to
 * the same object wherever the pointer travels. Tap sends a simulated press and release down the
 * same path.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiDrawList.h"

namespace cc::ui {
namespace {

// The first object from `go` up its parents with an enabled component implementing I (an
// EventTrigger only counts for the kinds it has listeners for).
template <class I>
GameObject* FindHandler(GameObject* go, PointerEventKind kind) {
  // A null `go` gives null. A disabled handler is passed over, so the event can still reach
  // another component or a parent.
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
    GameObject& g = t->gameObject();
    for (auto& c : g.Components()) {
      if (!c->IsActiveAndEnabled() || c->IsDestroying() || !dynamic_cast<I*>(c.get())) continue;
      if (auto* trigger = dynamic_cast<EventTrigger*>(c.get()); trigger && !trigger->Handles(kind)) continue;
      return &g;
    }
  }
  return nullptr;
}

// Calls `call` on every handler of I on `target`. Handlers may destroy or create objects, so
// the list is taken first and each one resolved again before its call.
template <class I, class F>
void Execute(GameObject* target, PointerEventKind kind, F call) {
  if (!target) return;
  std::vector<Ref<Component>> handlers;
  for (auto& c : target->Components()) {
    if (!c->IsActiveAndEnabled() || c->IsDestroying() || !dynamic_cast<I*>(c.get())) continue;
    if (auto* trigger = dynamic_cast<EventTrigger*>(c.get()); trigger && !trigger->Handles(kind)) continue;
    handlers.emplace_back(c.get());
  }
  for (auto& ref : handlers) {
    Component* c = ref.Get();
    // An earlier handler in this loop may have destroyed or disabled this one, so the state is
    // checked again right before the call.
    if (!c || !c->IsActiveAndEnabled() || c->IsDestroying()) continue;
    call(*dynamic_cast<I*>(c));
  }
}

}  // namespace

EventSystem* EventSystem::Current() {
  // Exists is asked first so that callers get null, not a call to Get, when no engine is running.
  return Engine::Exists() ? Engine::Get().GetSystem<EventSystem>() : nullptr;
}

EventSystem* InstallEventSystem() {
  Engine& engine = Engine::Get();
  if (EventSystem* es = engine.GetSystem<EventSystem>()) return es;
  return engine.AddSystem(std::make_unique<EventSystem>(), -100);
}

std::vector<UiRaycastHit> EventSystem::RaycastAll(Vec2 screen) const {
  std::vector<UiDrawItem> items = BuildDrawList();
  std::vector<UiRaycastHit> hits;
  // Later items are drawn on top, so walking backwards lists the topmost hit first. The index is
  // signed because the loop ends by going below 0.
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
    const UiDrawItem& item = items[static_cast<size_t>(i)];
    if (!item.graphic->raycastTarget || !item.blocksRaycasts || item.groupAlpha <= 0) continue;
    UiMatrix inverse;
    // The point is taken back into the widget's own space and tested against its unrotated
    // rectangle, which is how rotated widgets are hit exactly. Empty rectangles and transforms
    // without an inverse cannot be hit.
    if (item.localRect.width <= 0 || item.localRect.height <= 0 || !item.toScreen.Inverse(inverse)) continue;
    if (!item.localRect.Contains(inverse.Apply(screen))) continue;
    hits.push_back({&item.graphic->gameObject(), item.graphic, item.sortingOrder, i});
  }
  return hits;
}

GameObject* EventSystem::RaycastTop(Vec2 screen) const {
  // RaycastAll's first hit, found without building the whole hit list.
  BuildDrawList(raycastItems);
  // These tests must stay the same as in RaycastAll, or the two would disagree about what is on
  // top.
  for (size_t i = raycastItems.size(); i-- > 0;) {
    const UiDrawItem& item = raycastItems[i];
    if (!item.graphic->raycastTarget || !item.blocksRaycasts || item.groupAlpha <= 0) continue;
    UiMatrix inverse;
    if (item.localRect.width <= 0 || item.localRect.height <= 0 || !item.toScreen.Inverse(inverse)) continue;
    if (item.localRect.Contains(inverse.Apply(screen))) return &item.graphic->gameObject();
  }
  return nullptr;
}

void EventSystem::UpdateHover(PointerState& p, GameObject* top) {
  GameObject* enter = FindHandler<IPointerEnterHandler>(top, PointerEventKind::Enter);
  GameObject* old = p.hovered.Get();
  if (old == enter) return;
  // Stored before the handlers run, so a handler that causes another hover update compares against
  // the new object. Exit is sent before Enter.
  p.hovered = enter;
  if (old) Execute<IPointerExitHandler>(old, PointerEventKind::Exit, [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
  if (enter)
    Execute<IPointerEnterHandler>(enter, PointerEventKind::Enter, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
}

bool EventSystem::PointerDown(int pointerId, Vec2 screen) {
  // A second press without a release first ends the old one, so its owner still gets OnPointerUp
  // before the data is reset below.
  if (pointers[pointerId].pressed) PointerCancel(pointerId);
  PointerState& p = pointers[pointerId];
  p.data = PointerEventData{};
  p.data.pointerId = pointerId;
  p.data.position = p.data.pressPosition = screen;
  p.position = screen;
  GameObject* top = RaycastTop(screen);
  p.data.pointerCurrentRaycast = top;
  UpdateHover(p, top);
  p.pressed = true;
  p.pressOnUI = top != nullptr;
  p.eligibleForClick = true;
  if (!top) return false;

  Ref<GameObject> topRef(top);
  GameObject* downTarget = FindHandler<IPointerDownHandler>(top, PointerEventKind::Down);
  Execute<IPointerDownHandler>(downTarget, PointerEventKind::Down,
                               [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
  // The down handler may have destroyed the object that was hit. The Ref then yields null, and the
  // FindHandler calls below accept that.
  top = topRef.Get();
  // The object that owns the press: its down handler, or failing that its click handler.
  GameObject* press = downTarget ? downTarget : FindHandler<IPointerClickHandler>(top, PointerEventKind::Click);
  p.data.pointerPress = press;
  // The drag target is looked up separately from the press owner, so a button inside a drag area
  // can own the press while the area gets the drag.
  p.data.pointerDrag = FindHandler<IDragHandler>(top, PointerEventKind::Drag);
  return true;
}

void EventSystem::PointerMove(int pointerId, Vec2 screen) {
  PointerState& p = pointers[pointerId];
  p.data.pointerId = pointerId;
  // Must come before p.position is overwritten, since delta is measured from the previous event
  // and not from the press.
  p.data.delta = screen - p.position;
  p.data.position = screen;
  p.position = screen;
  GameObject* top = RaycastTop(screen);
  p.data.pointerCurrentRaycast = top;
  // Negative ids are mouse buttons, which hover without being pressed; a touch hovers only while
  // it is down.
  if (pointerId < 0 || p.pressed) UpdateHover(p, top);
  if (!p.pressed) return;
  GameObject* drag = p.data.pointerDrag.Get();
  if (!drag) return;
  // The distance is measured from the press point and the limit itself counts: with the default
  // threshold of 10, a press at (100, 100) moved to (106, 108) is exactly 10 away and starts the
  // drag. The same move then also sends OnDrag below.
  if (!p.data.dragging && Distance(Vec3(screen, 0), Vec3(p.data.pressPosition, 0)) >= dragThreshold) {
    Execute<IBeginDragHandler>(drag, PointerEventKind::BeginDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
    p.data.dragging = true;
    // Dragging something else than what was pressed (a button on a drag area) cancels the
    // press: lifting the finger then is no click.
    GameObject* press = p.data.pointerPress.Get();
    // The owner gets its OnPointerUp here and is then cleared, so the real release does not send
    // it a second one. When one object has both roles, the press stays and a release over it can
    // still click.
    if (press && press != p.data.pointerDrag.Get()) {
      Execute<IPointerUpHandler>(press, PointerEventKind::Up, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
      p.eligibleForClick = false;
      p.data.pointerPress = nullptr;
    }
  }
  if (p.data.dragging)
    if (GameObject* d = p.data.pointerDrag.Get())
      Execute<IDragHandler>(d, PointerEventKind::Drag, [&](IDragHandler& h) { h.OnDrag(p.data); });
}

bool EventSystem::PointerUp(int pointerId, Vec2 screen) {
  auto it = pointers.find(pointerId);
  // A release with no press behind it only updates the position and hover.
  if (it == pointers.end() || !it->second.pressed) {
    PointerMove(pointerId, screen);
    return false;
  }
  // A release at a new position is handled as a move first, so a quick swipe with no moves in
  // between can still pass the drag threshold and cancel the click.
  if (screen != it->second.position) PointerMove(pointerId, screen);
  PointerState& p = pointers[pointerId];
  p.data.position = screen;
  GameObject* top = RaycastTop(screen);
  p.data.pointerCurrentRaycast = top;
  Ref<GameObject> press = p.data.pointerPress;
  Execute<IPointerUpHandler>(press.Get(), PointerEventKind::Up, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
  top = p.data.pointerCurrentRaycast.Get();
  GameObject* clickTarget = FindHandler<IPointerClickHandler>(top, PointerEventKind::Click);
  // A click needs the release to resolve to the very object that owns the press. Handlers see Up,
  // then Click, then EndDrag, and `dragging` is still set during the first two.
  if (press && press.Get() == clickTarget && p.eligibleForClick)
    Execute<IPointerClickHandler>(clickTarget, PointerEventKind::Click,
                                  [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
  PointerState& after = pointers[pointerId];  // handlers cannot remove it, but stay safe
  if (after.data.dragging)
    if (GameObject* d = after.data.pointerDrag.Get())
      Execute<IEndDragHandler>(d, PointerEventKind::EndDrag, [&](IEndDragHandler& h) { h.OnEndDrag(after.data); });
  // Read before the reset below clears it; the caller needs to know where the press began, not
  // where it ended.
  bool onUI = after.pressOnUI;
  after.pressed = false;
  after.pressOnUI = false;
  after.eligibleForClick = false;
  after.data.dragging = false;
  after.data.pointerPress = nullptr;
  after.data.pointerDrag = nullptr;
  if (pointerId >= 0) UpdateHover(after, nullptr);  // a lifted finger hovers nothing
  return onUI;
}

void EventSystem::PointerCancel(int pointerId) {
  auto it = pointers.find(pointerId);
  if (it == pointers.end()) return;
  PointerState& p = it->second;
  // Follows PointerUp but leaves out the click: the owner gets Up and a running drag gets EndDrag,
  // so neither is left in its pressed state.
  if (p.pressed) {
    Execute<IPointerUpHandler>(p.data.pointerPress.Get(), PointerEventKind::Up,
                               [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    PointerState& after = pointers[pointerId];
    if (after.data.dragging)
      if (GameObject* d = after.data.pointerDrag.Get())
        Execute<IEndDragHandler>(d, PointerEventKind::EndDrag, [&](IEndDragHandler& h) { h.OnEndDrag(after.data); });
  }
  PointerState& after = pointers[pointerId];
  after.pressed = after.pressOnUI = after.eligibleForClick = after.data.dragging = false;
  after.data.pointerPress = nullptr;
  after.data.pointerDrag = nullptr;
  UpdateHover(after, nullptr);
}

bool EventSystem::IsPointerOverUI(int pointerId) {
  EventSystem* es = Current();
  return es && es->PointerOverUI(pointerId);
}

bool EventSystem::PointerOverUI(int pointerId) const {
  auto it = pointers.find(pointerId);
  if (it == pointers.end()) return false;
  // A press that began on the UI stays with it even after sliding off. Otherwise the last known
  // position is tested, and an id that has never been seen is over nothing.
  if (it->second.pressed && it->second.pressOnUI) return true;
  return RaycastTop(it->second.position) != nullptr;
}

bool EventSystem::TapPosition(const GameObject& go, Vec2& at) const {
  if (!go.activeInHierarchy() || go.IsDestroying()) {
    Log::Error("Cannot tap '{}': it is not active", go.name);
    return false;
  }
  auto* rect = go.GetComponent<RectTransform>();
  if (!rect) {
    Log::Error("Cannot tap '{}': it is not a UI object", go.name);
    return false;
  }
  Vec2 centre = rect->ScreenRect().center();
  UiRect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  if (!screen.Contains(centre)) {
    Log::Error("Cannot tap '{}': its centre ({}, {}) is off the screen", go.name, centre.x, centre.y);
    return false;
  }
  GameObject* top = RaycastTop(centre);
  // A hit on a child counts, such as a label on a button, because events climb from there to `go`.
  // `at` is written only once every check has passed.
  if (!top || !(top == &go || top->transform().IsChildOf(&go.transform()))) {
    Log::Error("Cannot tap '{}': {} at its centre", go.name,
               top ? "it is covered by '" + top->name + "'" : std::string("nothing can be hit"));
    return false;
  }
  at = centre;
  return true;
}

bool EventSystem::Tap(const GameObject& go, int pointerId) {
  Vec2 at;
  if (!TapPosition(go, at)) return false;
  // Both calls use the same point, so PointerUp adds no move and no drag can start in between. A
  // press still held by this id is cancelled first.
  PointerDown(pointerId, at);
  PointerUp(pointerId, at);
  return true;
}

bool EventSystem::TapObject(const std::string& objectName, int pointerId) {
  GameObject* go = GameObject::Find(objectName);
  if (!go) {
    Log::Error("Cannot tap '{}': no active object has that name", objectName);
    return false;
  }
  return Tap(*go, pointerId);
}

void EventSystem::ResetPointers() {
  // The ids are copied first because handlers run by PointerCancel may add pointers while the loop
  // is going.
  std::vector<int> ids;
  for (auto& [id, p] : pointers) ids.push_back(id);
  for (int id : ids) PointerCancel(id);
  // Entries stay (a handler up the stack may hold one); their state starts over.
  for (auto& [id, p] : pointers) p = PointerState{};
}

}  // namespace cc::ui

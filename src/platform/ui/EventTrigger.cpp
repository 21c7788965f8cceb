/*
 * Tells the event routing whether a trigger takes a kind of event, by counting the matching
 * listeners at each call, so a newly added listener counts at once.
 */
#include "platform/ui/EventTrigger.h"

namespace cc::ui {

bool EventTrigger::Handles(PointerEventKind kind) const {
  switch (kind) {
    case PointerEventKind::Down: return onPointerDown.ListenerCount() > 0;
    case PointerEventKind::Up: return onPointerUp.ListenerCount() > 0;
    case PointerEventKind::Click: return onPointerClick.ListenerCount() > 0;
    case PointerEventKind::Enter: return onPointerEnter.ListenerCount() > 0;
    case PointerEventKind::Exit: return onPointerExit.ListenerCount() > 0;
    case PointerEventKind::BeginDrag: return onBeginDrag.ListenerCount() > 0;
    case PointerEventKind::Drag: return onDrag.ListenerCount() > 0;
    case PointerEventKind::EndDrag: return onEndDrag.ListenerCount() > 0;
  }
  // Reached only by a value outside the enum, which counts as not handled.
  return false;
}

}  // namespace cc::ui

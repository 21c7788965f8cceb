/*
 * Keeps a value within a range and moves the fill and handle to match. A press or drag is turned
 * into a fraction of the track, then into a value, and ends in Set, as do the public setters. Set
 * is the one place that clamps, rounds, stores, redraws and notifies.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace cc::ui {

void Slider::Set(float v, bool notify) {
  // NaN compares unequal to everything, so it would get past the change test below.
  if (std::isnan(v)) return;
  // The range may be given backwards, with minValue above maxValue.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  if (v == current) return;
  current = v;
  // Runs before the event, so listeners find the fill and handle already at the new value.
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(current);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  if (Approximately(minValue, maxValue)) return 0.0f;
  return InverseLerp(minValue, maxValue, current);
}

// With minValue 10 and maxValue 0, t = 0.25 gives 7.5, so a backwards range works here too.
void Slider::SetNormalizedValue(float t) { SetValue(LerpUnclamped(minValue, maxValue, Clamp01(t))); }

void Slider::Start() {
  Set(current, false);
  // Set returns early when the value is unchanged, so the first placement needs its own call.
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  if (RectTransform* fill = fillRect.Get()) {
    Vec2 lo{0, 0}, hi{1, 1};
    Image* image = fill->gameObject().GetComponent<Image>();
    if (image && image->type == Image::Type::Filled) {
      // A Filled image shows the value by its fill amount, so its anchors stay at the full track.
      image->SetFillAmount(t);
    } else if (reversed) {
      // Reversed directions grow from the far end: t = 0.25 spans 0.75 to 1.
      lo[axis] = 1 - t;
    } else {
      hi[axis] = t;
    }
    fill->anchorMin = lo;
    fill->anchorMax = hi;
  }
  if (RectTransform* handle = handleRect.Get()) {
    float at = reversed ? 1 - t : t;
    handle->anchorMin[axis] = at;
    handle->anchorMax[axis] = at;
  }
}

void Slider::SetFromPointer(Vec2 screen) {
  // The track is the area the fill or handle moves in; without one, the slider itself.
  RectTransform* track = nullptr;
  if (RectTransform* f = fillRect.Get()) track = f->parentRect();
  if (!track)
    if (RectTransform* h = handleRect.Get()) track = h->parentRect();
  if (!track) track = &EnsureRect(gameObject());
  Vec2 local;
  if (!track->ScreenToLocal(screen, local)) return;
  UiRect r = track->rect();
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  float extent = horizontal ? r.width : r.height;
  if (extent <= 0) return;
  // Local points are relative to the pivot, so the track's start is subtracted: width 200 with r.x
  // = -100 and local.x = -50 gives 50 / 200 = 0.25.
  float t = horizontal ? (local.x - r.x) / extent : (local.y - r.y) / extent;
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
  // Clamps t, so dragging past an end holds the value at that end.
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnBeginDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace cc::ui

#pragma once
// A value between minValue and maxValue, set by pressing or dragging along the slider
// (camera slider, RPM meter). The fill and handle rectangles follow the value.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace cc::ui {

class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Direction direction = Direction::LeftToRight;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  /// Stretched from the start to the value; its parent's rectangle is the track.
  Ref<RectTransform> fillRect;
  /// Placed at the value; its parent's rectangle is the track when there is no fill.
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  float value() const { return current; }
  /// Clamps (and rounds with wholeNumbers); raises onValueChanged when the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void Start() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

  /// Puts fillRect and handleRect where the value says.
  void UpdateVisuals();

 private:
  void Set(float v, bool notify);
  void SetFromPointer(Vec2 screen);
  float current = 0.0f;
};

}  // namespace cc::ui

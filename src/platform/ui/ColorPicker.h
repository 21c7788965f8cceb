#pragma once
// A colour picker drawn by our UI: a saturation/value square beside a vertical hue bar.
// Pressing or dragging in the square picks saturation (left to right) and value (bottom to
// top) at the current hue; in the bar it picks the hue (bottom 0° to top 360°). Works with
// the mouse and with touches (the event system routes both). Build it with
// CreateColorPicker: the square and the bar are its children, with markers over them.
#include <cstdint>
#include <string>

#include "platform/math/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace cc {
class Texture2D;
}

namespace cc::ui {

/// Hue in degrees 0..360, saturation and value 0..1.
struct Hsv {
  float h = 0, s = 0, v = 1;
};
Hsv RgbToHsv(const Color& c);
Color HsvToRgb(const Hsv& hsv, float alpha = 1);

class ColorPicker : public Selectable, public IBeginDragHandler, public IDragHandler {
 public:
  /// Raised with the new colour whenever the player changes it (not by SetCurrentColor).
  UiEvent<Color> onValueChanged;
  /// The square and the bar (children made by CreateColorPicker), and their markers.
  Ref<Image> svSquare, hueBar;
  Ref<RectTransform> svMarker, hueMarker;

  Color currentColor() const { return HsvToRgb(hsv, alpha); }
  /// Shows `color` without raising onValueChanged.
  void SetCurrentColor(const Color& color);
  const Hsv& hsvValue() const { return hsv; }

  void Awake() override;
  /// Points the square and the bar at their pictures (after the references are set).
  void Bind();
  void OnDestroy() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData&) override {}
  void OnDrag(PointerEventData& e) override;

  /// Picks from a screen point (pixels): in the square or the bar, whichever the press
  /// began in. Returns whether the colour changed.
  bool PickAt(Vec2 screen, bool pressStart);

 private:
  enum class Area { None, Square, Bar };
  void Refresh();
  Hsv hsv;
  float alpha = 1;
  Area dragging = Area::None;
  std::string textureName;
  float paintedHue = -1;
};

/// A picker of `size` (canvas units) under `parent`: the square takes the left part, the
/// bar a strip on the right.
ColorPicker* CreateColorPicker(const std::string& name, Transform* parent, Vec2 size, Vec2 anchoredPosition = {0, 0});

}  // namespace cc::ui

#pragma once
// The 2D layout of a UI object: anchors in the parent's rectangle, a pivot, a size and a
// position, as UI designers lay out screens. Every UI object carries one beside its
// Transform; the Transform's local scale (x, y) and rotation about z still apply, about
// the pivot.
//
// Screen space, used by hit testing, pointer positions and the renderer: pixels, origin at
// the BOTTOM-LEFT corner of the screen, x to the right, y up (the same as the input
// module's pointer positions and Screen::safeArea()). A renderer working top-left flips y
// with Screen::height() - y.
#include <array>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cc::ui {

class Canvas;

/// An axis-aligned rectangle: x, y is the minimum corner.
struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool operator==(const UiRect&) const = default;
};

/// 2D affine map (column-major 2×2 plus translation): p' = m * p + t.
struct UiMatrix {
  float a = 1, b = 0, c = 0, d = 1;  // [a c; b d]
  float tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  UiMatrix operator*(const UiMatrix& o) const;
  /// False when the map collapses (a zero scale); `out` is then untouched.
  bool Inverse(UiMatrix& out) const;
};

class RectTransform : public Component {
 public:
  /// Corners of the anchor box as fractions of the parent's rectangle (0,0 bottom-left).
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  /// The point the object is placed and scaled about, as a fraction of its own size.
  Vec2 pivot{0.5f, 0.5f};
  /// Size minus the anchor box's size, canvas units (with equal anchors: the size itself).
  Vec2 sizeDelta{100, 100};
  /// Pivot position relative to the anchor reference point, canvas units.
  Vec2 anchoredPosition{0, 0};

  void Awake() override;

  // Layout helpers.
  /// Anchors to the parent's full rectangle with no margin.
  void Stretch();
  void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min, anchorMax = max; }
  /// Sets the width (axis 0) or height (axis 1) for the current anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  /// Own rectangle in canvas units relative to the pivot (x, y = bottom-left offset).
  UiRect rect() const;
  /// Local (pivot-relative, canvas units) to screen pixels, through every parent.
  UiMatrix LocalToScreen() const;
  /// The four corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> ScreenCorners() const;
  /// Axis-aligned bounds of the corners in screen pixels (the rectangle itself when
  /// nothing is rotated).
  UiRect ScreenRect() const;
  /// True when the screen point lies inside the (possibly rotated) rectangle.
  bool ContainsScreenPoint(Vec2 screen) const;
  /// Screen pixels to pivot-relative local units; false if the rectangle has no area.
  bool ScreenToLocal(Vec2 screen, Vec2& local) const;

  /// The nearest Canvas on this object or a parent, and the topmost one (which scales).
  Canvas* canvas() const;
  Canvas* rootCanvas() const;

  /// The RectTransform of the nearest parent object that has one (null at a canvas root).
  RectTransform* parentRect() const;
};

/// A rectangle's layout: its own pivot-relative rectangle and the map to screen pixels.
struct UiLayout {
  UiRect rect;
  UiMatrix toScreen;
};
/// Layout of the top of a layout chain: a root canvas (fills the screen), or a rectangle
/// outside any canvas (its parent is the screen, one unit per pixel).
UiLayout RootLayout(const RectTransform& top);
/// Layout of `child` inside a parent laid out as `parent`.
UiLayout ChildLayout(const UiLayout& parent, const RectTransform& child);
/// The full layout of `r`, through its parents.
UiLayout ComputeLayout(const RectTransform& r);

/// The RectTransform on `go`, added when missing.
RectTransform& EnsureRect(GameObject& go);

}  // namespace cc::ui

#pragma once
// The order in which UI widgets are drawn, shared by the renderer and by hit testing so both
// always agree: canvases by sorting order (ties: creation order), and inside a canvas the
// hierarchy depth first, parents before children, children in sibling order. Later items
// draw on top and are hit first.
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/RectTransform.h"

namespace cc::ui {

class Canvas;
class Graphic;

struct UiDrawItem {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // the canvas layer it belongs to
  int sortingOrder = 0;
  /// Screen pixels, bottom-left origin: the axis-aligned bounds of the widget.
  UiRect screenRect;
  /// The widget's own pivot-relative rectangle (canvas units) and its map to screen pixels,
  /// for drawing rotated or scaled widgets without recomputing the layout.
  UiRect localRect;
  UiMatrix toScreen;
  /// Colour with tint and canvas-group alpha applied.
  Color color;
  /// Canvas-group effect (alpha, interactable, blocksRaycasts) at this widget.
  float groupAlpha = 1.0f;
  bool blocksRaycasts = true;
};

/// Every enabled Graphic on an active object under an enabled canvas, in drawing order.
/// Widgets with a fully transparent canvas group are included (the renderer may skip them).
std::vector<UiDrawItem> BuildDrawList();
/// The same into `out` (cleared first), reusing its storage and the builder's own scratch
/// lists, so a frame that draws the UI allocates nothing once they have grown.
void BuildDrawList(std::vector<UiDrawItem>& out);

}  // namespace cc::ui

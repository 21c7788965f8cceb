#pragma once
// The root of a screen-space UI: everything under it is laid out by RectTransforms and drawn
// over the 3D view. A root canvas fills the screen and scales its content from a reference
// resolution, so a HUD designed at 1280×720 keeps its proportions on any phone.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cc::ui {

enum class CanvasScaleMode {
  /// One canvas unit is `scaleFactor` pixels whatever the screen.
  ConstantPixelSize,
  /// Scaled so the reference resolution fits the screen (blend of width and height).
  ScaleWithScreenSize,
};

class Canvas : public Component {
 public:
  /// Higher draws later (on top) and is hit first. Ties: the canvas created first draws first.
  int sortingOrder = 0;
  /// A canvas nested in another one uses its own sorting order only when this is set;
  /// otherwise it is part of its parent canvas's drawing.
  bool overrideSorting = false;

  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1280, 720};
  /// 0 matches the width, 1 the height, in between blends (logarithmically).
  float matchWidthOrHeight = 1.0f;
  /// Used by ConstantPixelSize.
  float scaleFactor = 1.0f;

  void Awake() override;

  /// Pixels per canvas unit for the content of this canvas (taken from the root canvas).
  float ScaleFactor() const;
  /// Canvas units of the full screen: Screen size / ScaleFactor().
  Vec2 CanvasSize() const;
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  /// The sorting order this canvas draws with (its parent's unless it overrides).
  int EffectiveSortingOrder() const;
  /// Order of creation, breaks sorting ties so drawing never depends on memory layout.
  uint64_t creationIndex() const { return creation; }

  /// Every enabled canvas on an active object, in creation order.
  static std::vector<Canvas*> ActiveCanvases();
  /// The same into `out` (cleared first), so a frame's caller can reuse its storage.
  static void ActiveCanvases(std::vector<Canvas*>& out);

 private:
  uint64_t creation = 0;
};

}  // namespace cc::ui

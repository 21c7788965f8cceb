#pragma once
// Base of every visible widget (Image, Text): a colour, and whether the pointer can hit it.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/RectTransform.h"

namespace cc {
struct Image;  // decoded picture (platform/core/Image.h)
}

namespace cc::ui {

class Canvas;

/// A picture for an Image: a named texture registered with the renderer, or a decoded
/// picture held in memory (downloaded creatives). Two sprites are equal when they show the
/// same picture.
struct Sprite {
  std::string name;
  std::shared_ptr<const cc::Image> picture;
  /// Part of the texture in 0..1 texture coordinates (x, y, width, height), bottom-left origin.
  Vec4 uv{0, 0, 1, 1};
  /// Nine-slice borders in pixels: left, bottom, right, top.
  Vec4 border{0, 0, 0, 0};

  Sprite() = default;
  Sprite(std::string textureName) : name(std::move(textureName)) {}  // NOLINT: implicit
  Sprite(const char* textureName) : name(textureName) {}             // NOLINT: implicit
  bool empty() const { return name.empty() && !picture; }
  bool operator==(const Sprite& o) const {
    return name == o.name && picture == o.picture && uv == o.uv && border == o.border;
  }
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  /// False: the pointer passes through this widget (decorations, labels over buttons).
  bool raycastTarget = true;

  void Awake() override;

  /// Its layout (added to the object when missing, so builders can lay out a widget
  /// before it awakes).
  RectTransform& rectTransform() const;
  /// The nearest canvas above this widget, or null when it is not under a canvas.
  Canvas* canvas() const;

  /// Alpha of every canvas group above this widget, multiplied.
  float GroupAlpha() const;
  /// The colour to draw with: `color` × the tint of a button / slider / toggle that
  /// targets this graphic (by its state) × the canvas groups' alpha.
  Color DrawColor() const;
  /// True when the pointer at `screen` hits this widget (ignores what lies above it).
  bool HitTest(Vec2 screen) const;
};

}  // namespace cc::ui

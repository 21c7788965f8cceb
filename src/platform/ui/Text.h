#pragma once
// A label. `text` keeps the game's markup (colour tags) exactly as written.
#include <string>

#include "platform/ui/Graphic.h"

namespace cc::ui {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrap { Wrap, Overflow };
enum class VerticalWrap { Truncate, Overflow };

class Text : public Graphic {
 public:
  std::string text;
  /// Font asset name for the renderer; "default" is the game's UI font.
  std::string font = "default";
  /// Canvas units (scaled with the canvas like every size).
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  /// False: tags are shown literally.
  bool supportRichText = true;
  HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
  VerticalWrap verticalOverflow = VerticalWrap::Truncate;
  /// Shrinks the font (down to resizeTextMinSize) until the text fits the rectangle.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  /// The characters the player reads, without markup.
  std::string PlainText() const;
};

}  // namespace cc::ui

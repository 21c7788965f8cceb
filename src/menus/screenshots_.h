#pragma once
// Development tool: renders this object's camera at six times the screen size into a PNG in
// the data folder, on request or when "k" is pressed. Pictures larger than the GPU renders
// in one piece are rendered in tiles and stitched, so the size always holds.
#include <string>

#include "platform/core/Component.h"

class screenshots_ : public cc::Component {
 public:
  static constexpr int kScale = 6;
  int resWidth = 0, resHeight = 0;
  bool takescreenshot = false;
  bool takeHiResShot = false;

  screenshots_();
  void TakeHiResShot() { takeHiResShot = true; }
  void LateUpdate() override;
  /// "<data folder>/screen_<w>x<h>_<yyyy-MM-dd_HH-mm-ss>.png".
  static std::string ScreenShotName(int width, int height);
  /// Takes the picture now; false (with an error line) when it could not.
  bool Take();
};

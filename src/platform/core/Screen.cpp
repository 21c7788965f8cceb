/*
 * Stores the surface size, DPI and safe area in one static record; setters overwrite it without
 * range checks and getters read it back.
 */
#include "platform/core/Screen.h"

namespace cc::Screen {
namespace {
struct State {
  int width = 1280, height = 720;
  float dpi = 96;
  bool safeAreaSet = false;
  Rect safe{0, 0, 1280, 720};
};
State& S() {
  static State s;
  return s;
}
}  // namespace

int width() { return S().width; }
int height() { return S().height; }
void SetSize(int w, int h) {
  S().width = w;
  S().height = h;
}
float dpi() { return S().dpi; }
void SetDpi(float d) { S().dpi = d; }
Rect safeArea() {
  // Without a platform inset the whole screen is safe.
  return S().safeAreaSet ? S().safe : Rect{0, 0, static_cast<float>(S().width), static_cast<float>(S().height)};
}
// From here on the area no longer follows SetSize, so it must be set again after a resize.
void SetSafeArea(const Rect& area) {
  S().safe = area;
  S().safeAreaSet = true;
}

}  // namespace cc::Screen

#pragma once
// The size of the game's drawing surface in pixels (the window, or the headless frame).
namespace cc::Screen {

int width();
int height();
/// Set by the window when it is created or resized; headless runs keep 1280×720.
void SetSize(int width, int height);
/// Pixels per inch as the platform reports it (96 on the desktop).
float dpi();
void SetDpi(float dpi);
/// The part of the screen not covered by notches or rounded corners: x, y, width, height.
struct Rect {
  float x, y, width, height;
};
Rect safeArea();
void SetSafeArea(const Rect& area);

}  // namespace cc::Screen

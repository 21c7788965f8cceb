/*
 * Saves the camera's view as a PNG on the K key or when a request flag is set, at a multiple of
 * the screen size measured at construction. LateUpdate gathers and clears the requests, while Take
 * renders, names and writes the picture, returning false at the first step that fails.
 */
#include "menus/screenshots_.h"

#include <ctime>

#include <fmt/format.h>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/core/Image.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"

screenshots_::screenshots_() : resWidth(cc::Screen::width() * kScale), resHeight(cc::Screen::height() * kScale) {}

std::string screenshots_::ScreenShotName(int width, int height) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  // The stamp has 19 characters for a four-digit year, well within the buffer.
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  return fmt::format("{0}/screen_{1}x{2}_{3}.png", cc::Application::persistentDataPath(), width, height, stamp);
}

void screenshots_::LateUpdate() {
  // Combined with the old value, so a request already set is kept when K is not pressed.
  takeHiResShot |= cc::Input::GetKeyDown(cc::KeyCode::K);
  if (!takeHiResShot && !takescreenshot) return;
  takescreenshot = false;
  Take();
  // Cleared whatever Take returned, so a failed shot is not repeated on the next frame.
  takeHiResShot = false;
}

bool screenshots_::Take() {
  cc::Camera* camera = gameObject().GetComponent<cc::Camera>();
  if (!camera) {
    cc::Log::Error("screenshots_ on {} has no camera", gameObject().name);
    return false;
  }
  cc::Image picture;
  if (!cc::RenderToImageTiled(*camera, resWidth, resHeight, picture)) return false;
  const std::string name = ScreenShotName(resWidth, resHeight);
  if (!cc::WritePng(picture, name)) return false;
  cc::Log::Info("Took screenshot to: {}", name);
  return true;
}

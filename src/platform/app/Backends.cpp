// Which input, output and service implementations a run uses.
#include <SDL.h>

#include "platform/app/App.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInput.h"
#include "platform/render/Graphics.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/ui/EventSystem.h"

namespace cc {

void InstallHeadlessBackends() {
  ui::InstallEventSystem();
  InstallHeadlessInput();
  InstallSilentAudio();
  InstallLocalAnalytics();
}

// Graphics goes first because it is the one step here whose failure is reported. On false the
// event system, input, audio and analytics have not been installed by this call.
bool InstallDesktopBackends(const AppOptions& options) {
  GraphicsSettings graphics;
  graphics.width = options.width;
  graphics.height = options.height;
  graphics.offscreen = options.offscreen;
  graphics.fullscreen = options.fullscreen;
  if (!InstallGraphics(graphics)) return false;
  ui::InstallEventSystem();
  InstallSdlInput();
  InstallOpenAlAudio();  // falls back to silence without a sound device
  InstallLocalAnalytics();
  return true;
}

int DisplayRefreshRate() {
  // The display can only be asked once SDL video runs. The 0 returned otherwise means "unknown",
  // which FramePacer turns into 60 Hz.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0;
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  // Display 0 stands in when no GL window is current. SDL gives a negative index when the lookup
  // fails, and the next query maps that to display 0 as well.
  const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

void FinishDesktopFrame(const AppOptions& options) {
  if (options.screenshot.empty()) return;
  if (!GraphicsInstalled()) {
    Log::Error("--screenshot needs the renderer; it does nothing with --headless");
    return;
  }
  if (SaveScreenshot(options.screenshot)) Log::Info("screenshot saved to {}", options.screenshot);
}

}  // namespace cc

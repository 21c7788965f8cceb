#include "platform/render/Window.h"

#include <fmt/format.h>

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/GlDriver.h"
#include "platform/render/Graphics.h"

namespace cc::gl {

namespace {
// SDL's video layer and the GL driver stay loaded from the first window to the end of the
// process. Tests open a window per engine; unloading the driver in between costs time and
// leaves the leak checker unable to name the driver's own one-off allocations.
struct VideoState {
  bool ok = false;
  bool offscreen = false;
  bool glPinned = false;
};
VideoState& Video() {
  static VideoState state;
  return state;
}

// The software rasteriser takes and frees several megabytes of working memory every frame.
// With glibc's default heap trimming each free hands those pages back to the kernel and the
// next frame faults them in again, which cost the main thread nearly half of its time on a
// busy career level (13 ms a frame down to 7.5 ms with the pages kept). Keeping up to
// 128 MiB of freed heap and serving blocks under 32 MiB (glibc's upper limit) from the heap
// lets the same pages serve frame after frame; the peak size of the process is unchanged.
void KeepDriverMemoryBetweenFrames() {
#if defined(__GLIBC__)
  static bool done = false;
  if (done) return;
  done = true;
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
}

bool StartVideo(bool offscreen, std::string& error) {
  KeepDriverMemoryBetweenFrames();
  VideoState& v = Video();
  if (v.ok) {
    if (v.offscreen != offscreen)
      Log::Error("The video driver was chosen by the first window ({}); keeping it", v.offscreen ? "offscreen" : "display");
    return true;
  }
  // A failed start is tried again next time (the caller may switch to the offscreen driver).
  v.offscreen = offscreen;
  // The offscreen driver renders through EGL without any display server, so screenshots
  // work on a build server with the same code as on the desktop.
  if (offscreen)
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  else
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  auto fail = [&](const std::string& reason) {
    error = fmt::format("no display found; run with --headless ({})", reason);
    return false;
  };
#if defined(__linux__) && !defined(__ANDROID__)
  // Without a display server SDL would quietly fall back to its offscreen driver and the
  // player would get a game nobody can see; say so at once instead (SDL_VIDEODRIVER still
  // picks a console driver on purpose).
  auto unset = [](const char* name) {
    const char* value = std::getenv(name);
    return !value || !*value;
  };
  if (!offscreen && unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER"))
    return fail("neither DISPLAY nor WAYLAND_DISPLAY is set");
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(SDL_GetError());
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!offscreen && (driver == "offscreen" || driver == "dummy")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("only SDL's " + driver + " video driver is available");
  }
  v.ok = true;
  return true;
}
}  // namespace

Window::~Window() {
  if (window) SDL_DelEventWatch(&Window::Watch, this);
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
}

bool Window::Open(const GraphicsSettings& s, std::string& error) {
  if (!StartVideo(s.offscreen, error)) return false;

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Desktop GL 3.3 core first (unless asked otherwise); a device that only has GLES 3.0
  // runs the same shaders.
  struct Attempt {
    int profile, major, minor;
    bool gles;
  };
  const Attempt desktop{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}, phone{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true};
  const Attempt attempts[] = {s.preferGles ? phone : desktop, s.preferGles ? desktop : phone};
  std::string reason;
  for (const Attempt& a : attempts) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Frames are drawn in an off-screen buffer with its own depth; the window only shows them.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
    if (!window) {
      reason = SDL_GetError();
      continue;
    }
    context = SDL_GL_CreateContext(window);
    if (context) {
      gles = a.gles;
      break;
    }
    reason = SDL_GetError();
    SDL_DestroyWindow(window);
    window = nullptr;
  }
  if (!window || !context) {
    error = fmt::format("could not open the game window; run with --headless ({})", reason);
    return false;
  }
  SDL_GL_MakeCurrent(window, context);
  if (!Video().glPinned) {
    // One extra reference keeps the GL library loaded when the last window closes.
    Video().glPinned = SDL_GL_LoadLibrary(nullptr) == 0;
  }
  SDL_GL_SetSwapInterval(s.vsync && !s.offscreen ? 1 : 0);
  fullscreen = s.fullscreen;
  float ddpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
    Screen::SetDpi(ddpi);
  SDL_AddEventWatch(&Window::Watch, this);
  return true;
}

}  // namespace cc::gl

#if defined(__SANITIZE_ADDRESS__)
// Mesa's drivers keep a few one-off allocations until the process ends; the leak checker
// would otherwise fail every run that opened a window. Our own code is still checked.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa\nleak:libGLX_mesa\n"
         "leak:libglapi\nleak:libGLdispatch\nleak:libX11\nleak:libxcb\nleak:libdrm\nleak:libdbus-1\n";
}
// Keeps those known ones out of the report at exit (LSAN_OPTIONS can still turn it on).
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace cc::gl {

int Window::Watch(void* self, SDL_Event* e) {
  auto* w = static_cast<Window*>(self);
  if (e->type == SDL_WINDOWEVENT && (e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                     e->window.event == SDL_WINDOWEVENT_RESIZED))
    w->sizeChanged = true;
  if (e->type == SDL_KEYDOWN && !e->key.repeat) {
    const SDL_Keycode key = e->key.keysym.sym;
    const bool alt = (e->key.keysym.mod & KMOD_ALT) != 0;
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) w->toggleRequested = true;
  }
  return 1;
}

void Window::SetFullscreen(bool on) {
  if (!window || on == fullscreen) return;
  if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Error("Fullscreen could not be switched {}: {}", on ? "on" : "off", SDL_GetError());
    return;
  }
  fullscreen = on;
  sizeChanged = true;
}

bool Window::ApplyPendingChanges() {
  if (toggleRequested.exchange(false)) SetFullscreen(!fullscreen);
  return sizeChanged.exchange(false);
}

void Window::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window, &width, &height);
  if (width <= 0 || height <= 0) SDL_GetWindowSize(window, &width, &height);
}

void Window::Swap() {
  DriverAllocationScope driver;  // the swap runs the driver's queued work
  SDL_GL_SwapWindow(window);
}

}  // namespace cc::gl

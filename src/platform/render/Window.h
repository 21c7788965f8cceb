#pragma once
// Internal to the GL backend: the SDL window and its GL context. Window events (resize,
// F11 or Alt+Enter for fullscreen) are watched as SDL queues them, whoever polls the
// queue (the input backend does), and acted on at the next frame on the main thread.
#include <SDL.h>

#include <atomic>
#include <string>

namespace cc {
struct GraphicsSettings;
}

namespace cc::gl {

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Opens the window and makes its context current. On failure fills `error` with the
  /// one line to show the player.
  [[nodiscard]] bool Open(const GraphicsSettings& settings, std::string& error);
  void Swap();
  /// Pixels of the drawing surface (more than the window size on high-DPI screens).
  void DrawableSize(int& width, int& height) const;
  /// Applies a fullscreen toggle asked for since the last call. Returns true when the
  /// surface may have changed size.
  bool ApplyPendingChanges();
  void SetFullscreen(bool on);
  bool IsFullscreen() const { return fullscreen; }
  bool IsGles() const { return gles; }
  /// Draws into the window's own framebuffer (what the player sees).
  unsigned DefaultFramebuffer() const { return 0; }

 private:
  static int Watch(void* self, SDL_Event* event);
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool gles = false;
  bool fullscreen = false;
  std::atomic<bool> toggleRequested{false};
  std::atomic<bool> sizeChanged{false};
};

}  // namespace cc::gl

#pragma once
// Internal to the GL backend: the engine system that owns the window, the GL resources and
// the frame. Only exists when the game runs with a window (or the offscreen driver).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/GpuCache.h"
#include "platform/render/Graphics.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"

namespace cc {
class Camera;
}

namespace cc::gl {

class UiRenderer;

class GraphicsSystem : public EngineSystem {
 public:
  GraphicsSystem();
  ~GraphicsSystem() override;

  /// Opens the window and prepares GL; false with the reason in `error`.
  [[nodiscard]] bool Start(const GraphicsSettings& settings, std::string& error);
  void Render() override;

  [[nodiscard]] bool ReadFrame(Image& out);
  [[nodiscard]] bool RenderCameraToImage(Camera& camera, int width, int height, Image& out);
  /// The largest off-screen target this GPU renders, pixels.
  void OffscreenLimit(int& width, int& height) const;
  const GraphicsStats& Stats() const { return stats; }
  const std::string& Description() const { return description; }
  Window& window() { return win; }

 private:
  void ResizeIfNeeded();
  void CheckErrors(const char* where);

  // Declared first so it is destroyed last: every GL object below needs its context.
  Window win;
  GpuCache cache;
  SceneRenderer scene;
  std::unique_ptr<UiRenderer> ui;
  GpuTarget frame;
  bool hasFrame = false;
  int64_t frameIndex = 0;
  int errorsLogged = 0;
  std::vector<Camera*> cameras;
  GraphicsStats stats;
  std::string description;
};

}  // namespace cc::gl

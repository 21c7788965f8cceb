#include "platform/render/Graphics.h"

#include <stb_image_write.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Image.h"
#include "platform/render/Cubemap.h"
#include "platform/render/GraphicsSystem.h"

namespace cc {
namespace {
gl::GraphicsSystem* System() {
  if (!Engine::Exists()) return nullptr;
  return Engine::Get().GetSystem<gl::GraphicsSystem>();
}
// After the other systems, so what they change in a frame is drawn in the same frame.
constexpr int kRenderOrder = 100;
}  // namespace

bool InstallGraphics(const GraphicsSettings& settings) {
  if (!Engine::Exists()) {
    Log::Error("Graphics need a running engine");
    return false;
  }
  if (System()) return true;
  RegisterRenderAssets();
  auto system = std::make_unique<gl::GraphicsSystem>();
  std::string error;
  if (!system->Start(settings, error)) {
    Log::Error(error);
    return false;
  }
  Engine::Get().AddSystem(std::move(system), kRenderOrder);
  return true;
}

bool GraphicsInstalled() { return System() != nullptr; }

bool ReadLastFrame(Image& out) {
  gl::GraphicsSystem* s = System();
  if (!s) {
    Log::Error("No frame to read: the game runs without graphics");
    return false;
  }
  return s->ReadFrame(out);
}

bool SaveScreenshot(const std::string& pngPath) {
  Image image;
  if (!ReadLastFrame(image)) return false;
  return WritePng(image, pngPath);
}

bool RenderToImage(Camera& camera, int width, int height, Image& out) {
  gl::GraphicsSystem* s = System();
  if (!s) {
    Log::Error("Cannot render off screen: the game runs without graphics");
    return false;
  }
  return s->RenderCameraToImage(camera, width, height, out);
}

bool RenderToPng(Camera& camera, int width, int height, const std::string& pngPath) {
  Image image;
  if (!RenderToImage(camera, width, height, image)) return false;
  return WritePng(image, pngPath);
}

bool WritePng(const Image& image, const std::string& pngPath) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    Log::Error("Cannot write {}: the picture is empty", pngPath);
    return false;
  }
  if (!stbi_write_png(pngPath.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    Log::Error("Could not write the PNG file {}", pngPath);
    return false;
  }
  return true;
}

GraphicsStats LastFrameStats() {
  gl::GraphicsSystem* s = System();
  return s ? s->Stats() : GraphicsStats();
}

std::string GraphicsDescription() {
  gl::GraphicsSystem* s = System();
  return s ? s->Description() : std::string();
}

}  // namespace cc

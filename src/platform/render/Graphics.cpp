/*
 * Free functions that forward to the one GraphicsSystem held by the engine, looked up afresh on
 * every call, so they still answer when there is no engine or no renderer. Pictures take one path:
 * a frame is read or a camera rendered into an Image, and WritePng turns that into a file. The
 * tiled render plans rectangles, sends each through RenderToImage with the camera's projection
 * narrowed to it, and copies the parts into one large picture. InstallGraphics has to succeed
 * before any picture can be had.
 */
#include "platform/render/Graphics.h"

#include <stb_image_write.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Image.h"
#include "platform/render/Cubemap.h"
#include "platform/render/GraphicsSystem.h"

namespace cc {
namespace {
// Null means either no engine or an engine without the renderer; callers treat both alike.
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
  // Start comes before AddSystem so a failed start never reaches the engine: the unique_ptr
  // destroys the half-started system, and a later call may try again.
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

void MaxOffscreenSize(int& width, int& height) {
  // Zeroed first, so a caller without a renderer reads 0, 0; RenderToImageTiled tests for exactly
  // that.
  width = height = 0;
  if (gl::GraphicsSystem* s = System()) s->OffscreenLimit(width, height);
}

std::vector<RenderTile> PlanRenderTiles(int width, int height, int limit) {
  std::vector<RenderTile> tiles;
  if (width <= 0 || height <= 0 || limit <= 0) return tiles;
  // Tile counts round up, and edges are fractions of the full size, so neighbours share an edge
  // with no gap or overlap. Width 10 with limit 4 gives (10 + 3) / 4 = 3 columns with edges 0, 3,
  // 6, 10, hence widths 3, 3 and 4.
  const int columns = (width + limit - 1) / limit, rows = (height + limit - 1) / limit;
  for (int row = 0; row < rows; ++row) {
    const int y0 = height * row / rows, y1 = height * (row + 1) / rows;
    for (int column = 0; column < columns; ++column) {
      const int x0 = width * column / columns, x1 = width * (column + 1) / columns;
      tiles.push_back({x0, y0, x1 - x0, y1 - y0});
    }
  }
  return tiles;
}

bool RenderToImageTiled(Camera& camera, int width, int height, Image& out, int tileLimit) {
  int limitW = 0, limitH = 0;
  MaxOffscreenSize(limitW, limitH);
  if (limitW <= 0) return RenderToImage(camera, width, height, out);  // logs why
  // One number bounds both sides of a tile, so the smaller GPU limit counts; tileLimit can lower
  // it but not raise it.
  int limit = std::min(limitW, limitH);
  if (tileLimit > 0) limit = std::min(limit, tileLimit);
  if (width <= limit && height <= limit) return RenderToImage(camera, width, height, out);
  // Each tile sees its part of the full view: the camera's projection is windowed onto the
  // tile and keeps the full picture's aspect.
  const ViewportRect savedWindow = camera.projectionWindow;
  const float savedAspect = camera.projectionAspect;
  out.width = width;
  out.height = height;
  out.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  bool ok = true;
  for (const RenderTile& tile : PlanRenderTiles(width, height, limit)) {
    // The window is in fractions of the full picture. At 1000x500 with limit 500, the second tile
    // starts at x = 500 and gets {0.5, 0, 0.5, 1}, while the aspect stays 2 although the tile is
    // square.
    camera.projectionWindow = {static_cast<float>(tile.x) / width, static_cast<float>(tile.y) / height,
                               static_cast<float>(tile.width) / width, static_cast<float>(tile.height) / height};
    camera.projectionAspect = static_cast<float>(width) / static_cast<float>(height);
    Image part;
    if (!RenderToImage(camera, tile.width, tile.height, part)) {
      ok = false;
      break;
    }
    // Rows run top to bottom in both pictures; the tile's bottom edge is at y.
    const int top = height - tile.y - tile.height;
    // Tile y counts from the bottom but image rows from the top. In a picture 10 high, the bottom
    // tile (y 0, height 3) gets top = 7 and fills rows 7 to 9.
    for (int row = 0; row < tile.height; ++row)
      std::copy_n(part.rgba.data() + static_cast<size_t>(row) * tile.width * 4, static_cast<size_t>(tile.width) * 4,
                  out.rgba.data() + (static_cast<size_t>(top + row) * width + tile.x) * 4);
  }
  // A failed tile breaks out of the loop to here, so the caller's camera gets its projection back
  // either way; `out` is then only partly filled.
  camera.projectionWindow = savedWindow;
  camera.projectionAspect = savedAspect;
  return ok;
}

// Renders in one piece, so a size above the GPU's limit fails here; RenderToImageTiled is the way
// past it.
bool RenderToPng(Camera& camera, int width, int height, const std::string& pngPath) {
  Image image;
  if (!RenderToImage(camera, width, height, image)) return false;
  return WritePng(image, pngPath);
}

bool WritePng(const Image& image, const std::string& pngPath) {
  // The encoder trusts the sizes it is given and would read past the end of a shorter buffer. Rows
  // must be packed, as the stride passed below is width * 4.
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

#pragma once
// The window and the GL renderer, as the application sees them. InstallGraphics opens an
// SDL2 window with an OpenGL 3.3 core context (GLES 3.0 where that is all there is) and
// adds the renderer to the running engine; from then on every Engine::Frame draws all
// cameras, then the UI, and shows the result. Without it (headless runs) every render
// component still works as plain state and nothing is drawn.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/QualitySettings.h"

namespace cc {

class Camera;
struct Image;

struct GraphicsSettings {
  /// Window size in screen coordinates; the drawing surface may have more pixels on
  /// high-DPI displays (Screen::width() and height() report the pixels).
  int width = 1280, height = 720;
  /// Render without a display through SDL's offscreen video driver.
  bool offscreen = false;
  bool fullscreen = false;
  bool vsync = true;
  /// Ask for OpenGL ES 3.0 first, as a phone has it (desktop GL 3.3 is the fallback);
  /// the same shaders run on both.
  bool preferGles = false;
  std::string title = "Crash Course";
};

/// Opens the window and adds the renderer to the running engine (once; later calls return
/// true). Returns false when no window can be opened, after logging one error line that
/// starts "no display found; run with --headless" (or "could not open the game window; run
/// with --headless" when a display exists but GL does not) followed by the reason.
[[nodiscard]] bool InstallGraphics(const GraphicsSettings& settings);
/// True while the renderer is installed in the running engine.
bool GraphicsInstalled();

/// Writes the last frame drawn (3D view and UI, as shown) to a PNG file. False, with an
/// error line, when there is no renderer, no frame yet or the file cannot be written.
[[nodiscard]] bool SaveScreenshot(const std::string& pngPath);
/// The last frame drawn as 8-bit RGBA, rows top to bottom.
[[nodiscard]] bool ReadLastFrame(Image& out);
/// Renders `camera` alone into an off-screen target of `width` × `height` pixels with a
/// 24-bit depth buffer and writes it to a PNG file (any size the GPU accepts).
[[nodiscard]] bool RenderToPng(Camera& camera, int width, int height, const std::string& pngPath);
/// The same, into memory.
[[nodiscard]] bool RenderToImage(Camera& camera, int width, int height, Image& out);
/// The largest off-screen target the GPU renders in one piece (0, 0 without a renderer).
void MaxOffscreenSize(int& width, int& height);
/// Renders `camera` at `width` × `height` in tiles of at most `tileLimit` pixels a side
/// (the GPU's limit when 0) and stitches them: the picture equals one render of that size
/// even where the GPU cannot make a target that large.
[[nodiscard]] bool RenderToImageTiled(Camera& camera, int width, int height, Image& out, int tileLimit = 0);

/// One tile of a tiled render: its pixel rectangle (x from the left, y from the bottom).
struct RenderTile {
  int x = 0, y = 0, width = 0, height = 0;
};
/// Splits `width` × `height` into the fewest equal-as-possible tiles no larger than `limit`.
std::vector<RenderTile> PlanRenderTiles(int width, int height, int limit);
/// Writes RGBA pixels (rows top to bottom) as PNG. False with an error line on failure.
[[nodiscard]] bool WritePng(const Image& image, const std::string& pngPath);

/// What the last frame cost: draw calls, shadow casters drawn, particles drawn.
struct GraphicsStats {
  int drawCalls = 0;
  int shadowCasters = 0;
  int particles = 0;
  int uiVertices = 0;
  /// Shadow maps drawn, and shadow passes left out because only flat ground would cast.
  int shadowPasses = 0;
  int shadowPassesSkipped = 0;
  /// Screen pixels the UI's triangles covered: what its blending cost the rasteriser.
  int64_t uiPixels = 0;
  /// Triangles the cameras' passes and the shadow maps sent to the rasteriser.
  int64_t triangles = 0;
  int64_t shadowTriangles = 0;
  /// Shadow maps drawn, and wide maps of the frame before used again in their place.
  int shadowMapsDrawn = 0;
  int shadowMapsReused = 0;
  /// Times the opaque pass went to the rasteriser in pieces before its end.
  int handOvers = 0;
};
GraphicsStats LastFrameStats();
/// Description of the GL context ("4.5 (Core Profile) Mesa ..., llvmpipe ..."), empty
/// without a renderer.
std::string GraphicsDescription();

}  // namespace cc

#pragma once
// Internal to the GL backend: draws every UI widget over the 3D view, in the UI module's
// drawing order. Shapes and text are built with Dear ImGui's draw lists and font atlas
// (DejaVu fonts, each size baked the first time a text needs it); the resulting draw data
// is drawn by our own GL code, which runs on desktop GL and GLES alike.
#include "platform/render/GlDriver.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/GlProgram.h"
#include "platform/render/OpaqueArea.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiDrawList.h"

struct ImGuiContext;
struct ImDrawList;
struct ImDrawData;
struct ImFont;

namespace cc::ui {
class Image;
class Text;
struct UiDrawItem;
struct Sprite;
}  // namespace cc::ui

namespace cc::gl {

class GpuCache;

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool Init(bool gles);
  /// Draws the UI into `fbo` (width × height pixels) over what is there.
  void Draw(GLuint fbo, int width, int height, GpuCache& cache);
  int Vertices() const { return vertices; }
  int DrawCalls() const { return drawCalls; }
  /// Screen pixels the last frame's UI triangles covered (each one blended once).
  int64_t CoveredPixels() const { return coveredPixels; }

 private:
  struct TextureInfo {
    GLuint name = 0;
    int width = 0, height = 0;
    // The CPU pixels behind it when it has some and is sampled clamped at its edges (what
    // may be trimmed to its opaque area); version tells edits of a texture apart.
    std::shared_ptr<const void> owner;
    const uint8_t* pixels = nullptr;
    uint64_t version = 0;
  };
  /// The opaque area of a resolved texture, found the first time it is drawn (and again when
  /// its pixels change); null when it has no CPU pixels.
  const OpaqueArea* AreaOf(const TextureInfo& tex);
  /// (Re)loads the font atlas into the GL texture when it was rebuilt since the last time.
  void UploadFontTexture();
  TextureInfo Resolve(const ui::Sprite& sprite, GpuCache& cache);
  void* TextureId(GLuint name);
  void DrawImage(ImDrawList& list, ui::Image& image, const ui::UiDrawItem& item, GpuCache& cache);
  void DrawText(ImDrawList& list, ui::Text& text, const ui::UiDrawItem& item);
  void Submit(ImDrawData& data, int width, int height);

  // Text layout, kept between frames so laying out labels allocates nothing once warm.
  struct Piece {
    const char* begin;
    const char* end;
    ImFont* font;
    float size;  // ImGui pixel size (line height)
    unsigned color;
    float x, width;
  };
  struct Line {
    size_t first = 0, count = 0;
    float width = 0, height = 0;
  };
  std::vector<Piece> layoutPieces;
  std::vector<Line> layoutLines;
  // Kept between frames so drawing the UI allocates nothing once they have grown.
  std::vector<ui::UiDrawItem> drawItems;
  std::vector<ui::TextRun> textRuns;

  ImGuiContext* context = nullptr;
  Program program;
  GLint projectionLoc = -1, textureLoc = -1;
  GLuint fontTexture = 0, vao = 0, vbo = 0, ibo = 0;
  uint64_t fontGeneration = 0;  // FontSet generation the texture holds
  std::vector<GLuint> frameTextures;  // ImGui texture ids 2.. index this list
  std::set<std::string> missingSprites;
  struct KnownArea {
    std::weak_ptr<const void> owner;
    const void* key = nullptr;
    uint64_t version = 0;
    OpaqueArea area;
  };
  std::vector<KnownArea> knownAreas;
  int64_t coveredPixels = 0;
  int screenHeight = 0;
  int vertices = 0, drawCalls = 0;
};

}  // namespace cc::gl

#include "platform/render/UiRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <memory>
#include <span>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Image.h"
#include "platform/render/GlShaders.h"
#include "platform/render/GpuCache.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"

namespace cc::gl {
namespace {

// ---------------------------------------------------------------------------------------
// Fonts: one atlas for the whole run, shared by every UI context. A size is baked the
// first time a text needs it rather than all up front: baking every size took a good part
// of the launch, and most screens use two or three. Adding a size rebuilds the atlas, which
// cannot change while ImGui builds a frame, so the frame that meets a new size is laid out
// again after the bake (see UiRenderer::Draw).

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
// DejaVu's ascent + descent is 1.164 em; ImGui sizes fonts by that height, our texts by em.
constexpr float kEmToLineHeight = 1.164f;
// The id the atlas carries in draw commands; picture textures use 2 and up.
const ImTextureID kFontTextureId = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1));
// The size baked at start, so the atlas is never empty (ImGui needs one font to begin a
// frame): the common label size.
constexpr float kFirstSize = 21;

struct FontSet {
  struct Baked {
    float size;
    ImFont* font;
  };
  struct Request {
    int style;
    float size;
  };
  ImFontAtlas atlas;
  std::string files[4];             // normal, bold, italic, bold italic; empty: missing
  std::vector<float> sizes[4];      // sizes a style is baked at
  std::vector<Baked> baked[4];      // baked so far
  std::vector<Request> pending;     // wanted since the last bake
  bool builtinOnly = false;         // no DejaVu at all: ImGui's own font for everything
  uint64_t generation = 0;          // bumps with every rebuild of the atlas

  // A style whose font file exists: bold italic falls back to bold, the others to normal.
  int Resolve(int style) const {
    style = std::clamp(style, 0, 3);
    if (!files[style].empty()) return style;
    if (style == 3 && !files[1].empty()) return 1;
    return 0;
  }

  void Add(int style, float size) {
    ImFontConfig config;
    config.OversampleH = 1;
    config.OversampleV = 1;
    config.PixelSnapH = false;
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x20AC, 0x20AC, 0x2122, 0x2122, 0};
    if (ImFont* f = atlas.AddFontFromFileTTF(files[style].c_str(), size, &config, ranges))
      baked[style].push_back({size, f});
  }

  void Build() {
    atlas.Build();
    atlas.TexID = kFontTextureId;
    ++generation;
  }

  /// Bakes what texts asked for since the last call. Not while ImGui builds a frame.
  void BakePending() {
    if (pending.empty()) return;
    for (const Request& r : pending) Add(r.style, r.size);
    pending.clear();
    Build();
  }
};

FontSet& Fonts() {
  static std::unique_ptr<FontSet> set = [] {
    auto s = std::make_unique<FontSet>();
    const char* files[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                            "DejaVuSans-BoldOblique.ttf"};
    // Sizes 1.5× apart: a text is drawn from the next larger size, never scaled by more
    // than that, so small labels stay crisp and titles smooth.
    const std::vector<float> upright = {14, 21, 32, 48, 72, 108}, slanted = {21, 48};
    s->atlas.TexDesiredWidth = 2048;
    s->atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    bool missing = false;
    for (int style = 0; style < 4; ++style) {
      std::string path = std::string(kFontDir) + files[style];
      if (std::filesystem::exists(path))
        s->files[style] = path;
      else
        missing = true;
      s->sizes[style] = style < 2 ? upright : slanted;
    }
    if (missing) Log::Error("UI fonts missing in {} (install fonts-dejavu-core); using the built-in font", kFontDir);
    if (!s->files[0].empty()) s->Add(0, kFirstSize);
    if (s->baked[0].empty()) {
      ImFontConfig config;
      config.SizePixels = 13;
      s->baked[0].push_back({13, s->atlas.AddFontDefault(&config)});
      s->builtinOnly = true;
    }
    s->Build();
    return s;
  }();
  return *set;
}

ImFont* PickFont(int style, float pixelSize) {
  FontSet& fonts = Fonts();
  if (fonts.builtinOnly) return fonts.baked[0].front().font;
  const int s = fonts.Resolve(style);
  const std::vector<float>& sizes = fonts.sizes[s];
  float want = sizes.back();
  for (float size : sizes)
    if (size >= pixelSize) {
      want = size;
      break;
    }
  const FontSet::Baked* closest = nullptr;
  for (const auto& b : fonts.baked[s]) {
    if (b.size == want) return b.font;
    if (!closest || std::fabs(b.size - want) < std::fabs(closest->size - want)) closest = &b;
  }
  // Not baked yet: ask for it, and lay out with the closest one until the frame is redone.
  if (std::none_of(fonts.pending.begin(), fonts.pending.end(),
                   [&](const FontSet::Request& r) { return r.style == s && r.size == want; }))
    fonts.pending.push_back({s, want});
  return closest ? closest->font : fonts.baked[0].front().font;
}

ImU32 ToImColor(const Color& c) {
  auto byte = [](float f) { return static_cast<int>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// ---------------------------------------------------------------------------------------
// Geometry helpers: shapes are built in the widget's local space (canvas units, y up,
// relative to the pivot) and carried to the screen by its matrix, so rotated and scaled
// widgets draw exactly where hit testing finds them.

struct Mapper {
  ui::UiMatrix toScreen;
  float screenHeight;
  ImVec2 operator()(Vec2 local) const {
    Vec2 s = toScreen.Apply(local);
    return {s.x, screenHeight - s.y};
  }
};

struct Corner {
  Vec2 local;
  Vec2 uv;
};

// A convex or star-shaped outline of at most eight points (a rectangle cut by a sector has
// seven): fixed storage, so drawing a gauge allocates nothing.
template <class T>
struct SmallPoly {
  T points[8];
  int count = 0;
  void Add(const T& p) {
    if (count < 8) points[count++] = p;
  }
  const T* begin() const { return points; }
  const T* end() const { return points + count; }
};

void EmitFan(ImDrawList& list, const Mapper& map, const SmallPoly<Corner>& poly, ImU32 color) {
  if (poly.count < 3) return;
  const int n = poly.count;
  list.PrimReserve((n - 2) * 3, n);
  const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
  for (const Corner& c : poly) list.PrimWriteVtx(map(c.local), ImVec2(c.uv.x, c.uv.y), color);
  for (int i = 1; i + 1 < n; ++i) {
    list.PrimWriteIdx(base);
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
  }
}

void EmitQuad(ImDrawList& list, const Mapper& map, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, ImU32 color) {
  if (hi.x <= lo.x || hi.y <= lo.y) return;
  SmallPoly<Corner> quad;
  quad.Add({lo, uvLo});
  quad.Add({{lo.x, hi.y}, {uvLo.x, uvHi.y}});
  quad.Add({hi, uvHi});
  quad.Add({{hi.x, lo.y}, {uvHi.x, uvLo.y}});
  EmitFan(list, map, quad, color);
}

// Whether every texel of the sprite covers at least a screen pixel each way. Then only the
// picture's full-size level is sampled, and a texel a whole texel away from every opaque one
// reads as clear; drawn smaller, coarser levels smear its edges further out.
bool MagnifiedOnScreen(const Mapper& map, Vec2 lo, Vec2 hi, int width, int height, const Vec4& suv) {
  auto length = [](ImVec2 a, ImVec2 b) { return std::hypot(b.x - a.x, b.y - a.y); };
  const ImVec2 a = map(lo), across = map({hi.x, lo.y}), up = map({lo.x, hi.y});
  return length(a, across) >= static_cast<float>(width) * std::fabs(suv.z) &&
         length(a, up) >= static_cast<float>(height) * std::fabs(suv.w);
}

// Draws the sprite `suv` of a `width` × `height` picture over [lo, hi] as EmitQuad would, but
// only where it can show: the opaque bounds, less the clear hole, grown (and the hole shrunk)
// by a texel so the filtered edge texels stay inside. Outside, the full quad would have
// blended alpha 0, which leaves the screen as it is: the picture is the same.
void EmitOpaqueArea(ImDrawList& list, const Mapper& map, Vec2 lo, Vec2 hi, const Vec4& suv, const OpaqueArea& area,
                    int width, int height, ImU32 color) {
  if (area.Empty()) return;
  if (suv.z <= 0 || suv.w <= 0) {
    EmitQuad(list, map, lo, hi, {suv.x, suv.y}, {suv.x + suv.z, suv.y + suv.w}, color);
    return;
  }
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // Texel columns and rows (y from the top) to fractions of the sprite, x and y up.
  auto fx = [&](float x) { return std::clamp((x / w - suv.x) / suv.z, 0.0f, 1.0f); };
  auto fy = [&](float y) { return std::clamp((1 - y / h - suv.y) / suv.w, 0.0f, 1.0f); };
  auto place = [&](Vec2 f0, Vec2 f1) {
    EmitQuad(list, map, lo + (hi - lo) * f0, lo + (hi - lo) * f1, {suv.x + f0.x * suv.z, suv.y + f0.y * suv.w},
             {suv.x + f1.x * suv.z, suv.y + f1.y * suv.w}, color);
  };
  constexpr float kEdge = 1;  // texels
  const Vec2 b0(fx(static_cast<float>(area.x0) - kEdge), fy(static_cast<float>(area.y1) + kEdge));
  const Vec2 b1(fx(static_cast<float>(area.x1) + kEdge), fy(static_cast<float>(area.y0) - kEdge));
  Vec2 h0(fx(static_cast<float>(area.holeX0) + kEdge), fy(static_cast<float>(area.holeY1) - kEdge));
  Vec2 h1(fx(static_cast<float>(area.holeX1) - kEdge), fy(static_cast<float>(area.holeY0) + kEdge));
  h0 = glm::clamp(h0, b0, b1), h1 = glm::clamp(h1, b0, b1);
  if (!area.HasHole() || h1.x <= h0.x || h1.y <= h0.y) {
    place(b0, b1);
    return;
  }
  // A frame round the hole: below it, above it, then left and right of it.
  place(b0, {b1.x, h0.y});
  place({b0.x, h1.y}, b1);
  place({b0.x, h0.y}, {h0.x, h1.y});
  place({h1.x, h0.y}, {b1.x, h1.y});
}

// The part of rectangle [lo, hi] swept from angle `start` by `sweep` degrees (negative:
// clockwise) around `centre`, as a polygon fanning out from the centre. The region is
// star-shaped from the centre, so the fan covers it exactly.
SmallPoly<Vec2> SectorOfRect(Vec2 lo, Vec2 hi, Vec2 centre, float start, float sweep) {
  SmallPoly<Vec2> out;
  if (std::fabs(sweep) < 1e-4f) return out;
  auto hit = [&](float degrees) {
    Vec2 d(std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad));
    float t = FLT_MAX;
    if (d.x > 1e-6f) t = std::min(t, (hi.x - centre.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (lo.x - centre.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (hi.y - centre.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (lo.y - centre.y) / d.y);
    return centre + d * std::max(t, 0.0f);
  };
  out.Add(centre);
  out.Add(hit(start));
  // Corners in the order the sweep meets them.
  const Vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  std::pair<float, Vec2> passed[4];
  int n = 0;
  for (const Vec2& c : corners) {
    Vec2 d = c - centre;
    if (glm::length(d) < 1e-5f) continue;
    float a = std::atan2(d.y, d.x) * kRad2Deg;
    float rel = sweep < 0 ? start - a : a - start;  // how far along the sweep
    rel = std::fmod(std::fmod(rel, 360.0f) + 360.0f, 360.0f);
    if (rel > 1e-3f && rel < std::fabs(sweep) - 1e-3f) passed[n++] = {rel, c};
  }
  std::sort(passed, passed + n, [](auto& a, auto& b) { return a.first < b.first; });
  for (int i = 0; i < n; ++i) out.Add(passed[i].second);
  out.Add(hit(start + sweep));
  return out;
}

ui::Selectable* SelectableTargeting(const ui::Graphic& g) {
  // Walks the components in place: every image asks this every frame.
  for (const Transform* t = &g.gameObject().transform(); t; t = t->parent())
    for (const std::unique_ptr<Component>& c : t->gameObject().Components())
      if (auto* s = dynamic_cast<ui::Selectable*>(c.get());
          s && !c->IsDestroying() && s->targetGraphic.Get() == &g && s->Enabled())
        return s;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------

UiRenderer::~UiRenderer() {
  if (context) ImGui::DestroyContext(context);
  if (fontTexture) glDeleteTextures(1, &fontTexture);
  if (vao) glDeleteVertexArrays(1, &vao);
  if (vbo) glDeleteBuffers(1, &vbo);
  if (ibo) glDeleteBuffers(1, &ibo);
}

bool UiRenderer::Init(bool gles) {
  if (!program.Build("ui", shaders::kUiVertex, shaders::kUiFragment, gles)) return false;
  projectionLoc = program.Uniform("uProjection");
  textureLoc = program.Uniform("uTexture");
  FontSet& fonts = Fonts();
  context = ImGui::CreateContext(&fonts.atlas);
  ImGui::SetCurrentContext(context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of ImGui's own is saved
  io.LogFilename = nullptr;
  io.BackendRendererName = "crashcourse-gl";
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;

  UploadFontTexture();

  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ibo);
  return true;
}

void UiRenderer::UploadFontTexture() {
  FontSet& fonts = Fonts();
  if (fontTexture && fontGeneration == fonts.generation) return;
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  fonts.atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
  if (!fontTexture) glGenTextures(1, &fontTexture);
  glBindTexture(GL_TEXTURE_2D, fontTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Coverage in red becomes white with that alpha.
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
  fontGeneration = fonts.generation;
}

void* UiRenderer::TextureId(GLuint name) {
  if (!name) return kFontTextureId;
  frameTextures.push_back(name);
  return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(frameTextures.size() + 1));
}

UiRenderer::TextureInfo UiRenderer::Resolve(const ui::Sprite& sprite, GpuCache& cache) {
  TextureInfo info;
  // Pictures are uploaded clamped at their edges; a texture says how it wraps.
  auto withPixels = [&info](std::shared_ptr<const void> owner, const std::vector<uint8_t>& rgba, uint64_t version) {
    if (!info.name || rgba.size() != static_cast<size_t>(info.width) * static_cast<size_t>(info.height) * 4) return;
    info.owner = std::move(owner);
    info.pixels = rgba.data();
    info.version = version;
  };
  if (sprite.picture) {
    info.name = cache.Picture(sprite.picture);
    info.width = sprite.picture->width, info.height = sprite.picture->height;
    withPixels(sprite.picture, sprite.picture->rgba, 0);
    return info;
  }
  if (sprite.name.empty()) return info;
  if (auto t = Resources::Load<Texture2D>(sprite.name)) {
    info.name = cache.Texture(t);
    info.width = t->width(), info.height = t->height();
    if (t->wrapMode == WrapMode::Clamp) withPixels(t, t->pixels, t->Version());
  } else if (auto rt = Resources::Load<RenderTexture>(sprite.name)) {
    info.name = cache.Texture(rt);
    info.width = rt->width(), info.height = rt->height();
  } else if (auto img = Resources::Load<Image>(sprite.name)) {
    info.name = cache.Picture(img);
    info.width = img->width, info.height = img->height;
    withPixels(img, img->rgba, 0);
  } else if (auto constImg = Resources::Load<const Image>(sprite.name)) {
    info.name = cache.Picture(constImg);
    info.width = constImg->width, info.height = constImg->height;
    withPixels(constImg, constImg->rgba, 0);
  } else if (missingSprites.insert(sprite.name).second) {
    Log::Error("UI sprite '{}' is not a registered texture; drawn as a plain rectangle", sprite.name);
  }
  return info;
}

const OpaqueArea* UiRenderer::AreaOf(const TextureInfo& tex) {
  if (!tex.pixels) return nullptr;
  const void* key = tex.owner.get();
  for (KnownArea& known : knownAreas) {
    if (known.key != key) continue;
    // The same address can come back for a new picture once the old one is gone.
    if (known.owner.lock() != tex.owner || known.version != tex.version) {
      known.owner = tex.owner;
      known.version = tex.version;
      known.area = FindOpaqueArea(tex.pixels, tex.width, tex.height);
    }
    return &known.area;
  }
  std::erase_if(knownAreas, [](const KnownArea& k) { return k.owner.expired(); });
  knownAreas.push_back({tex.owner, key, tex.version, FindOpaqueArea(tex.pixels, tex.width, tex.height)});
  return &knownAreas.back().area;
}

void UiRenderer::DrawImage(ImDrawList& list, ui::Image& image, const ui::UiDrawItem& item, GpuCache& cache) {
  const ImU32 color = ToImColor(item.color);
  const ui::UiRect r = item.localRect;
  if (r.width <= 0 || r.height <= 0) return;
  const Mapper map{item.toScreen, static_cast<float>(screenHeight)};

  const ui::Sprite* sprite = &image.sprite;
  if (ui::Selectable* s = SelectableTargeting(image))
    if (const ui::Sprite* swapped = s->StateSprite()) sprite = swapped;
  const TextureInfo tex = Resolve(*sprite, cache);
  list.PushTextureID(TextureId(tex.name));
  const Vec4 suv = tex.name ? sprite->uv : Vec4(0, 0, 1, 1);
  // Untextured shapes sample the atlas's white texel.
  const ImVec2 white = Fonts().atlas.TexUvWhitePixel;
  auto uvAt = [&](Vec2 lo, Vec2 hi, Vec2 p) -> Vec2 {
    if (!tex.name) return {white.x, white.y};
    Vec2 f = (p - lo) / (hi - lo);
    return {suv.x + f.x * suv.z, suv.y + f.y * suv.w};
  };

  Vec2 lo(r.x, r.y), hi(r.xMax(), r.yMax());
  if (image.preserveAspect && tex.name && tex.width > 0 && tex.height > 0) {
    float want = (tex.width * suv.z) / (tex.height * suv.w), have = r.width / r.height;
    Vec2 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    if (have > want)
      half.x = half.y * want;
    else
      half.y = half.x / want;
    lo = c - half, hi = c + half;
  }

  using Type = ui::Image::Type;
  if (image.type == Type::Filled) {
    const float fill = image.fillAmount();
    if (fill <= 0) {
      list.PopTextureID();
      return;
    }
    SmallPoly<Corner> poly;
    auto addPoints = [&](const SmallPoly<Vec2>& pts) {
      for (const Vec2& p : pts) poly.Add({p, uvAt(lo, hi, p)});
    };
    auto box = [](Vec2 a, Vec2 b) {
      SmallPoly<Vec2> r;
      r.Add(a), r.Add({a.x, b.y}), r.Add(b), r.Add({b.x, a.y});
      return r;
    };
    using Method = ui::Image::FillMethod;
    const int origin = image.fillOrigin;
    switch (image.fillMethod) {
      case Method::Horizontal: {
        float w = (hi.x - lo.x) * fill;
        Vec2 a = origin == 1 ? Vec2(hi.x - w, lo.y) : lo, b = origin == 1 ? hi : Vec2(lo.x + w, hi.y);
        addPoints(box(a, b));
        break;
      }
      case Method::Vertical: {
        float h = (hi.y - lo.y) * fill;
        Vec2 a = origin == 1 ? Vec2(lo.x, hi.y - h) : lo, b = origin == 1 ? hi : Vec2(hi.x, lo.y + h);
        addPoints(box(a, b));
        break;
      }
      case Method::Radial90: {
        // Corner 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right; the quarter
        // turn runs between the two edges that meet there.
        const Vec2 corners[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
        const float startCcw[4] = {0, 270, 180, 90};
        Vec2 c = corners[std::clamp(origin, 0, 3)];
        float s0 = startCcw[std::clamp(origin, 0, 3)];
        addPoints(image.fillClockwise ? SectorOfRect(lo, hi, c, s0 + 90, -90 * fill)
                                      : SectorOfRect(lo, hi, c, s0, 90 * fill));
        break;
      }
      case Method::Radial180: {
        // Centre on the origin edge; the half turn sweeps the half-disc inside.
        const Vec2 mid = (lo + hi) * 0.5f;
        const Vec2 centres[4] = {{mid.x, lo.y}, {hi.x, mid.y}, {mid.x, hi.y}, {lo.x, mid.y}};
        const float inward[4] = {90, 180, 270, 0};
        int o = std::clamp(origin, 0, 3);
        addPoints(image.fillClockwise ? SectorOfRect(lo, hi, centres[o], inward[o] + 90, -180 * fill)
                                      : SectorOfRect(lo, hi, centres[o], inward[o] - 90, 180 * fill));
        break;
      }
      case Method::Radial360: {
        const float starts[4] = {270, 0, 90, 180};
        float s0 = starts[std::clamp(origin, 0, 3)];
        if (fill >= 1) {
          addPoints(box(lo, hi));
        } else {
          addPoints(SectorOfRect(lo, hi, (lo + hi) * 0.5f, s0, image.fillClockwise ? -360 * fill : 360 * fill));
        }
        break;
      }
    }
    EmitFan(list, map, poly, color);
  } else if (image.type == Type::Sliced && tex.name && sprite->border != Vec4(0)) {
    // Nine pieces: corners keep their size, edges stretch one way, the centre both.
    Vec4 b = sprite->border;  // left, bottom, right, top, in sprite pixels = canvas units
    float sx = std::min(1.0f, (hi.x - lo.x) / std::max(b.x + b.z, 1e-3f));
    float sy = std::min(1.0f, (hi.y - lo.y) / std::max(b.y + b.w, 1e-3f));
    const float xs[4] = {lo.x, lo.x + b.x * sx, hi.x - b.z * sx, hi.x};
    const float ys[4] = {lo.y, lo.y + b.y * sy, hi.y - b.w * sy, hi.y};
    const float tw = std::max(1, tex.width) / std::max(suv.z, 1e-6f), th = std::max(1, tex.height) / std::max(suv.w, 1e-6f);
    const float us[4] = {suv.x, suv.x + b.x / tw, suv.x + suv.z - b.z / tw, suv.x + suv.z};
    const float vs[4] = {suv.y, suv.y + b.y / th, suv.y + suv.w - b.w / th, suv.y + suv.w};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        if (i == 1 && j == 1 && !image.fillCenter) continue;
        EmitQuad(list, map, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color);
      }
  } else if (const OpaqueArea* area = AreaOf(tex); area && MagnifiedOnScreen(map, lo, hi, tex.width, tex.height, suv)) {
    EmitOpaqueArea(list, map, lo, hi, suv, *area, tex.width, tex.height, color);
  } else {
    EmitQuad(list, map, lo, hi, uvAt(lo, hi, lo), uvAt(lo, hi, hi), color);
  }
  list.PopTextureID();
}

void UiRenderer::DrawText(ImDrawList& list, ui::Text& text, const ui::UiDrawItem& item) {
  if (text.text.empty()) return;
  const ui::UiRect r = item.localRect;
  const ui::UiMatrix m = item.toScreen;
  // Pixels per canvas unit along the widget (canvas scale × its own scale).
  const float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
  if (scale <= 0 || r.width <= 0 || r.height < 0) return;
  const float boxW = r.width * scale, boxH = r.height * scale;

  const bool baseBold = text.fontStyle == ui::FontStyle::Bold || text.fontStyle == ui::FontStyle::BoldAndItalic;
  const bool baseItalic = text.fontStyle == ui::FontStyle::Italic || text.fontStyle == ui::FontStyle::BoldAndItalic;
  std::vector<ui::TextRun>& parsed = textRuns;
  size_t runCount = 1;
  if (text.supportRichText) {
    runCount = ui::ParseRichText(text.text, item.color, text.fontSize, baseBold, baseItalic, parsed);
    // Tag colours replace the widget's colour but still fade with its canvas groups.
    for (size_t i = 0; i < runCount; ++i)
      if (!(parsed[i].color == item.color)) parsed[i].color.a *= item.groupAlpha;
  } else {
    if (parsed.empty()) parsed.emplace_back();
    parsed[0].text.assign(text.text);
    parsed[0].color = item.color;
    parsed[0].size = text.fontSize;
    parsed[0].bold = baseBold;
    parsed[0].italic = baseItalic;
  }
  const std::span<const ui::TextRun> runs(parsed.data(), runCount);

  std::vector<Piece>& pieces = layoutPieces;
  std::vector<Line>& lines = layoutLines;
  const bool wrap = text.horizontalOverflow == ui::HorizontalWrap::Wrap;
  const float spacing = text.lineSpacing > 0 ? text.lineSpacing : 1.0f;

  auto layout = [&](float sizeFactor) {
    pieces.clear();
    lines.assign(1, Line());
    auto endLine = [&](float minHeight) {
      Line& l = lines.back();
      // Trailing spaces do not count towards alignment.
      while (l.count > 0 && *pieces[l.first + l.count - 1].begin == ' ') {
        l.width -= pieces[l.first + l.count - 1].width;
        pieces.pop_back();
        --l.count;
      }
      if (l.height <= 0) l.height = minHeight;
      lines.push_back(Line{pieces.size(), 0, 0, 0});
    };
    float lastSize = text.fontSize * scale * sizeFactor * kEmToLineHeight;
    for (const auto& run : runs) {
      const float px = std::max(1.0f, run.size * scale * sizeFactor * kEmToLineHeight);
      lastSize = px;
      ImFont* font = PickFont((run.bold ? 1 : 0) + (run.italic ? 2 : 0), px);
      const ImU32 col = ToImColor(run.color);
      const char* s = run.text.data();
      const char* end = s + run.text.size();
      while (s < end) {
        if (*s == '\n') {
          endLine(px * spacing);
          ++s;
          continue;
        }
        const char* e = s;
        if (*s == ' ') {
          while (e < end && *e == ' ') ++e;
        } else {
          while (e < end && *e != ' ' && *e != '\n') ++e;
        }
        const float w = font->CalcTextSizeA(px, FLT_MAX, 0.0f, s, e).x;
        Line* l = &lines.back();
        if (*s != ' ' && wrap && l->count > 0 && l->width + w > boxW + 0.5f) {
          endLine(px * spacing);
          l = &lines.back();
        }
        if (*s == ' ' && l->count == 0 && lines.size() > 1) {  // no leading space after a wrap
          s = e;
          continue;
        }
        pieces.push_back({s, e, font, px, col, l->width, w});
        ++l->count;
        l->width += w;
        l->height = std::max(l->height, px * spacing);
        s = e;
      }
    }
    endLine(lastSize * spacing);
    lines.pop_back();
    float total = 0, widest = 0;
    for (const Line& l : lines) total += l.height, widest = std::max(widest, l.width);
    return std::pair<float, float>(widest, total);
  };

  float factor = 1.0f;
  if (text.resizeTextForBestFit && text.fontSize > 0) {
    // The largest size from max down to min whose layout fits the box.
    int lo = std::max(1, text.resizeTextMinSize), hi = std::max(lo, text.resizeTextMaxSize), best = lo;
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      auto [w, h] = layout(static_cast<float>(mid) / text.fontSize);
      if (h <= boxH + 0.5f && (wrap || w <= boxW + 0.5f)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    factor = static_cast<float>(best) / text.fontSize;
  }
  float total = layout(factor).second;
  // Truncate drops the lines that do not fit; the first line always shows so a label set a
  // little too small is still readable.
  if (text.verticalOverflow == ui::VerticalWrap::Truncate) {
    float used = 0;
    size_t keep = 0;
    for (const Line& l : lines) {
      if (keep > 0 && used + l.height > boxH + 0.5f) break;
      used += l.height;
      ++keep;
    }
    lines.resize(keep);
    total = used;
  }

  const int a = static_cast<int>(text.alignment);
  const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  float y = row == 0 ? 0 : row == 1 ? (boxH - total) * 0.5f : boxH - total;
  const int firstVertex = list.VtxBuffer.Size;
  for (const Line& l : lines) {
    float x = column == 0 ? 0 : column == 1 ? (boxW - l.width) * 0.5f : boxW - l.width;
    for (size_t i = l.first; i < l.first + l.count; ++i) {
      const Piece& p = pieces[i];
      // Pieces of one line share a bottom edge.
      list.AddText(p.font, p.size, ImVec2(x + p.x, y + l.height - p.size * (1 + (spacing - 1) * 0.5f)), p.color,
                   p.begin, p.end);
    }
    y += l.height;
  }
  // Carry the glyphs from box pixels (y down from the top-left) through the widget's matrix.
  const Mapper map{m, static_cast<float>(screenHeight)};
  for (int i = firstVertex; i < list.VtxBuffer.Size; ++i) {
    ImVec2& p = list.VtxBuffer[i].pos;
    Vec2 local(r.x + p.x / scale, r.yMax() - p.y / scale);
    p = map(local);
  }
}

void UiRenderer::Draw(GLuint fbo, int width, int height, GpuCache& cache) {
  std::vector<ui::UiDrawItem>& items = drawItems;
  ui::BuildDrawList(items);
  vertices = 0;
  drawCalls = 0;
  coveredPixels = 0;
  if (items.empty()) return;
  ImGui::SetCurrentContext(context);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  io.DeltaTime = 1.0f / 60.0f;
  screenHeight = height;
  FontSet& fonts = Fonts();
  // A frame that meets a size not baked yet is laid out again once it is; a best-fit text
  // may try a further size the second time, so a few rounds are allowed before the frame
  // is drawn with the closest sizes at hand.
  constexpr int kLayoutRounds = 4;
  for (int round = 1;; ++round) {
    fonts.BakePending();
    UploadFontTexture();
    frameTextures.clear();
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    // Glyphs are laid out away from their final place and moved after, so nothing may be
    // culled against the screen while they are built.
    list.PushClipRect(ImVec2(-1e7f, -1e7f), ImVec2(1e7f, 1e7f), false);
    for (const ui::UiDrawItem& item : items) {
      // Alpha that rounds to 0 as drawn blends nothing (the speed overlay at a standstill).
      if (!item.graphic || (ToImColor(item.color) & IM_COL32_A_MASK) == 0 || item.groupAlpha <= 0.0f) continue;
      if (auto* image = dynamic_cast<ui::Image*>(item.graphic))
        DrawImage(list, *image, item, cache);
      else if (auto* text = dynamic_cast<ui::Text*>(item.graphic))
        DrawText(list, *text, item);
    }
    list.PopClipRect();
    if (fonts.pending.empty() || round == kLayoutRounds) break;
    ImGui::EndFrame();  // thrown away: laid out with stand-in sizes
  }
  ImGui::Render();
  if (ImDrawData* data = ImGui::GetDrawData()) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    Submit(*data, width, height);
  }
}

void UiRenderer::Submit(ImDrawData& data, int width, int height) {
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program.Use();
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // ImGui's space: pixels from the top-left, y down.
  const float projection[16] = {2 / w, 0, 0, 0, 0, -2 / h, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
  glUniformMatrix4fv(projectionLoc, 1, GL_FALSE, projection);
  glUniform1i(textureLoc, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  auto pointAttributes = [](size_t vertexOffset) {
    const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    const size_t base = vertexOffset * sizeof(ImDrawVert);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(base + offsetof(ImDrawVert, col)));
  };
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList* cmds = data.CmdLists[n];
    vertices += cmds->VtxBuffer.Size;
    for (const ImDrawCmd& cmd : cmds->CmdBuffer) {
      if (cmd.UserCallback) continue;
      const ImDrawVert* v = cmds->VtxBuffer.Data + cmd.VtxOffset;
      const ImDrawIdx* idx = cmds->IdxBuffer.Data + cmd.IdxOffset;
      double twiceArea = 0;
      for (unsigned int i = 0; i + 2 < cmd.ElemCount; i += 3) {
        const ImVec2 a = v[idx[i]].pos, b = v[idx[i + 1]].pos, c = v[idx[i + 2]].pos;
        twiceArea += std::fabs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)));
      }
      coveredPixels += static_cast<int64_t>(twiceArea * 0.5 + 0.5);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cmds->VtxBuffer.Size * sizeof(ImDrawVert)),
                 cmds->VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(cmds->IdxBuffer.Size * sizeof(ImDrawIdx)),
                 cmds->IdxBuffer.Data, GL_STREAM_DRAW);
    // GLES 3.0 has no base-vertex draws: the attributes are pointed at each command's
    // first vertex instead.
    unsigned int boundOffset = ~0u;
    for (const ImDrawCmd& cmd : cmds->CmdBuffer) {
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;
      if (cmd.VtxOffset != boundOffset) {
        pointAttributes(cmd.VtxOffset);
        boundOffset = cmd.VtxOffset;
      }
      const auto id = reinterpret_cast<intptr_t>(cmd.GetTexID());
      GLuint texture = fontTexture;
      if (id >= 2 && static_cast<size_t>(id - 2) < frameTextures.size()) texture = frameTextures[id - 2];
      glBindTexture(GL_TEXTURE_2D, texture);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.IdxOffset) * sizeof(ImDrawIdx)));
      ++drawCalls;
    }
  }
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace cc::gl

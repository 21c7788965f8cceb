// UI drawn by the GL backend: it must land exactly where hit testing looks for it, show
// colour tags as colours, fill gauges, fade with canvas groups and dim locked buttons.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>

#include "GlFixture.h"
#include "support/AllocationScope.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiFactory.h"

namespace cc::test {
namespace {

// Draws small UI scenes with the engine and reads the pixels back to check them. Each test builds
// widgets on a PixelCanvas, advances the engine with Frames and takes a picture with Shot; the
// helpers then probe single pixels, count lit ones or measure the box around them. SetUp supplies
// the camera with a black background, which is why the helpers can treat bright pixels as drawn
// ink. Changes to a widget are followed by another Frames call before the next picture is judged.
// Two tests also read frame statistics or count allocations instead of relying on pixels alone.
class UiDraw : public GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    // Without an engine there is no scene to put a camera in, so the setup stops here.
    if (!engine) return;
    GameObject* cam = GameObject::Create("Main Camera");
    Camera* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::Black();
  }
  /// A canvas whose units are screen pixels, so expectations read in pixels.
  ui::Canvas* PixelCanvas(const std::string& name, int order = 0) {
    ui::Canvas* c = ui::CreateCanvas(name, order);
    c->scaleMode = ui::CanvasScaleMode::ConstantPixelSize;
    c->scaleFactor = 1;
    return c;
  }
  /// A pixel by bottom-left coordinates, as the UI counts them.
  Rgb At(const Image& img, int x, int yUp) { return PixelAt(img, x, img.height - 1 - yUp); }
};

int InkOfAll(const Image& img) {
  int lit = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      Rgb c = PixelAt(img, x, y);
      // The three channels are summed on a 0..765 scale, so faint antialiased fringes below 200
      // are not counted, while pure red at 255 still is.
      lit += c.r + c.g + c.b >= 200 ? 1 : 0;
    }
  return lit;
}

// The tolerance applies to each channel separately. With the default of 8, a half-transparent
// white over black may come out as 127 or 128 and still match.
bool Near(const Rgb& c, int r, int g, int b, int tol = 8) {
  return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
}

TEST_F(UiDraw, HitTestingAgreesWithTheDrawnPicture) {
  ui::EventSystem* events = ui::InstallEventSystem();
  ui::Canvas* back = PixelCanvas("Back", 0);
  ui::Canvas* front = PixelCanvas("Front", 1);
  struct Widget {
    const char* name;
    ui::Canvas* canvas;
    Vec2 size, position;
    float rotation;
    Color color;
  };
  // Overlaps across siblings, across canvases of different order, a turned widget and one
  // hanging off the screen's edge.
  const Widget widgets[] = {
      {"Panel", back, {180, 120}, {-50, 0}, 0, Color(0.8f, 0, 0)},
      {"Card", back, {90, 60}, {10, 20}, 0, Color(0, 0.8f, 0)},
      {"Tilted", back, {70, 70}, {90, -30}, 30, Color(0, 0, 0.8f)},
      {"Overlay", front, {60, 160}, {40, 0}, 0, Color(0.8f, 0, 0.8f)},
      {"Edge", front, {80, 40}, {-150, -80}, 0, Color(0.8f, 0.8f, 0)},
  };
  std::map<std::string, Color> colours;
  for (const Widget& w : widgets) {
    ui::Image* img = ui::CreateImage(w.name, &w.canvas->transform(), w.size, w.position, {}, w.color);
    // The turn is around z, in the plane of the screen, so the 30 degree widget has slanted edges
    // that an unrotated bounding box would get wrong.
    img->transform().SetLocalEulerAngles({0, 0, w.rotation});
    colours[w.name] = w.color;
  }
  // A child nested under the card draws after (over) its parent.
  ui::Image* badge = ui::CreateImage("Badge", &GameObject::Find("Card")->transform(), {20, 20}, {-30, 15}, {},
                                     Color(0, 0.8f, 0.8f));
  colours["Badge"] = badge->color;
  Frames(1);
  Image img = Shot("ui_hit_test.png");

  auto topAt = [&](float x, float y) {
    // An empty name stands for no hit, and the comparison below then expects the black background.
    GameObject* go = events->RaycastTop({x, y});
    return go ? go->name : std::string();
  };
  int compared = 0, mismatched = 0;
  // Starting at 1 and stopping before the last row and column keeps the four neighbour probes on
  // the screen. On a 320 by 180 screen, a step of 4 gives 80 by 45, or 3600 samples, before edges
  // are skipped.
  for (int y = 1; y < img.height - 1; y += 4) {
    for (int x = 1; x < img.width - 1; x += 4) {
      // Half a pixel is added to ask about the pixel's centre, the point whose colour the picture
      // holds.
      const float sx = x + 0.5f, sy = y + 0.5f;
      const std::string top = topAt(sx, sy);
      // Pixels on an edge may go either way; compare where the neighbourhood agrees.
      if (topAt(sx - 1, sy) != top || topAt(sx + 1, sy) != top || topAt(sx, sy - 1) != top || topAt(sx, sy + 1) != top)
        continue;
      const Rgb drawn = At(img, x, y);
      // Looks the colour up by object name, so widgets need distinct names and an entry in the
      // map; operator[] would quietly add a default colour for an unknown one.
      const Color want = top.empty() ? Color::Black() : colours[top];
      ++compared;
      if (!Near(drawn, static_cast<int>(want.r * 255 + 0.5f), static_cast<int>(want.g * 255 + 0.5f),
                static_cast<int>(want.b * 255 + 0.5f))) {
        // Counts each mismatch but prints only the first four, so a shifted picture does not flood
        // the log with thousands of lines.
        if (++mismatched < 5)
          ADD_FAILURE() << "at (" << x << "," << y << ") the hit test finds '" << top << "' but the pixel is "
                        << drawn.r << "," << drawn.g << "," << drawn.b;
      }
    }
  }
  // Guards against a vacuous pass: if nearly all samples were skipped as edges, zero mismatches
  // would prove nothing.
  EXPECT_GT(compared, 2500);
  EXPECT_EQ(mismatched, 0);
}

TEST_F(UiDraw, ColourTagsAreDrawnAsColoursAndNotShown) {
  ui::Canvas* canvas = PixelCanvas("Canvas");
  ui::Text* label = ui::CreateText("Label", &canvas->transform(), "AB", {300, 60}, {0, 0}, 40);
  label->color = Color::White();
  auto inkBox = [&](bool wantRed, int& left, int& right) {
    Frames(1);
    Image img = Shot();
    // Starts with the bounds inverted so that the first lit pixel sets both. If nothing is lit,
    // left stays at the image width and right at -1.
    left = img.width, right = -1;
    int red = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        Rgb c = PixelAt(img, x, y);
        // A lower limit than the 200 used by the other ink helpers, so soft glyph edges count
        // towards the measured extent as well.
        if (c.r + c.g + c.b < 90) continue;
        left = std::min(left, x), right = std::max(right, x);
        // Red must dominate green by more than three to one. Pure red passes with g = 0, while
        // white and grey antialiased pixels fail because their channels are equal.
        if (c.r > 100 && c.g < c.r / 3) ++red;
      }
    if (wantRed) {
      EXPECT_GT(red, 50);
    }
    return red;
  };
  int plainLeft, plainRight, tagLeft, tagRight;
  // The untagged text gives the extents that the tagged text is compared with, and shows that
  // white letters are not miscounted as red.
  EXPECT_EQ(inkBox(false, plainLeft, plainRight), 0);
  label->text = "<color=red>A</color>B";
  inkBox(true, tagLeft, tagRight);
  EXPECT_NEAR(tagLeft, plainLeft, 1) << "the tag takes no room";
  EXPECT_NEAR(tagRight, plainRight, 1);
  label->supportRichText = false;  // tags shown as written when rich text is off
  int rawLeft, rawRight;
  inkBox(false, rawLeft, rawRight);
  // Written out, the string has 21 characters instead of 2, so the ink has to spread far beyond
  // the width of the plain "AB".
  EXPECT_GT(rawRight - rawLeft, (plainRight - plainLeft) * 3);
}

// Font sizes are baked the first time a text needs them; the frame that meets a new size
// must already show it at that size, not a stand-in, so two frames of the same screen match.
TEST_F(UiDraw, TextsAtSizesNotBakedYetLookTheSameOnTheirFirstFrame) {
  ui::Canvas* canvas = PixelCanvas("Canvas");
  struct Label {
    int size;
    ui::FontStyle style;
  } labels[] = {{11, ui::FontStyle::Normal}, {19, ui::FontStyle::Bold},   {29, ui::FontStyle::Normal},
                {45, ui::FontStyle::Italic}, {66, ui::FontStyle::Bold},  {20, ui::FontStyle::BoldAndItalic}};
  float y = 80;
  for (const Label& l : labels) {
    ui::Text* t = ui::CreateText("Label", &canvas->transform(), "Wg8", {300, 80}, {0, y}, static_cast<float>(l.size));
    t->color = Color::White();
    t->fontStyle = l.style;
    // Moves down by only 0.6 of the size, so that all six labels fit on the screen. Overlap does
    // no harm, because the two frames are compared with each other and not with a fixed picture.
    y -= static_cast<float>(l.size) * 0.6f;
  }
  // The first picture has to come from the frame that first meets these sizes; an extra warm-up
  // frame here would hide the very thing being tested.
  Frames(1);
  Image first = Shot();
  Frames(1);
  Image second = Shot();
  // Two blank frames would also be equal, so some ink is required before the comparison means
  // anything.
  EXPECT_GT(InkOfAll(first), 500);
  EXPECT_TRUE(first.rgba == second.rgba) << "the first frame drew some text at a stand-in size";
}

// The box around every lit pixel, in rows from the top.
struct Ink {
  // The start values lie outside any real picture, so the first lit pixel replaces all four. With
  // no ink, width() and height() come out hugely negative, which passes an upper limit; pair such
  // checks with a lower one, as the wrapping test does.
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  // Both ends are inclusive, so a single lit column has left equal to right and a width of 1.
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};
Ink InkOf(const Image& img) {
  Ink ink;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      Rgb c = PixelAt(img, x, y);
      if (c.r + c.g + c.b < 200) continue;
      ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
    }
  return ink;
}

TEST_F(UiDraw, TextWrapsAlignsAndFits) {
  ui::Canvas* canvas = PixelCanvas("Canvas");
  const std::string words = "wreck every police car";
  ui::Text* label = ui::CreateText("Label", &canvas->transform(), words, {120, 100}, {0, 0}, 16);
  label->alignment = ui::TextAnchor::MiddleCenter;
  const int cx = Screen::width() / 2, cy = Screen::height() / 2;
  Frames(1);
  Ink wrapped = InkOf(Shot());
  // The box is 120 wide, and the two extra pixels leave room for antialiasing at the edges.
  EXPECT_LE(wrapped.width(), 122) << "wrapped inside the box";
  EXPECT_GT(wrapped.height(), 30) << "on more than one line";
  EXPECT_NEAR((wrapped.left + wrapped.right) / 2.0, cx, 3) << "centred";
  // Rows count from the top here, but the middle of the screen is the same from either end, so cy
  // needs no flipping. The wider tolerance allows for letters that do not fill their line evenly
  // above and below.
  EXPECT_NEAR((wrapped.top + wrapped.bottom) / 2.0, cy, 4);

  label->horizontalOverflow = ui::HorizontalWrap::Overflow;
  Frames(1);
  Ink oneLine = InkOf(Shot());
  EXPECT_GT(oneLine.width(), 130) << "overflowing text runs past the box on one line";
  // A second line of 16-unit text would push the ink past 22 rows, so this confirms that nothing
  // wrapped.
  EXPECT_LT(oneLine.height(), 22);

  label->alignment = ui::TextAnchor::UpperLeft;
  label->horizontalOverflow = ui::HorizontalWrap::Wrap;
  Frames(1);
  Ink upperLeft = InkOf(Shot());
  // The 120 by 100 box is centred on the screen, which puts its left edge 60 pixels left of cx and
  // its top 50 rows above cy. The top gets more slack because a line has some space above its
  // letters.
  EXPECT_NEAR(upperLeft.left, cx - 60, 3);
  EXPECT_NEAR(upperLeft.top, cy - 50, 6);

  // Best fit shrinks a big size until the words fit the box.
  label->fontSize = 60;
  // Wrapping and the upper-left anchor are still set from the step above, so the fitted text may
  // use several lines. The search range runs from 8 to 60, and the four edge checks allow one
  // pixel outside the box.
  label->resizeTextForBestFit = true;
  label->resizeTextMinSize = 8;
  label->resizeTextMaxSize = 60;
  Frames(1);
  Ink fitted = InkOf(Shot("ui_best_fit.png"));
  EXPECT_GE(fitted.left, cx - 61);
  EXPECT_LE(fitted.right, cx + 61);
  EXPECT_GE(fitted.top, cy - 51);
  EXPECT_LE(fitted.bottom, cy + 51);
  EXPECT_GT(fitted.height(), wrapped.height()) << "bigger than the 16-unit text";
}

TEST_F(UiDraw, FilledImagesShowTheirAmount) {
  ui::Canvas* canvas = PixelCanvas("Canvas");
  // The gauge spans 100 pixels to each side of the centre and 50 above and below, so the probe
  // offsets must stay within those limits to land on it.
  ui::Image* gauge = ui::CreateImage("Gauge", &canvas->transform(), {200, 100}, {0, 0}, {}, Color::White());
  gauge->type = ui::Image::Type::Filled;
  const int cx = Screen::width() / 2, cy = Screen::height() / 2;
  struct Case {
    ui::Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    std::vector<std::pair<Vec2, bool>> probes;  // offset from the centre, filled?
  };
  using M = ui::Image::FillMethod;
  // The probes sit clear of the fill boundary. For the first case, a quarter of 200 is 50 pixels,
  // so the fill runs from -100 to -50: the probe at -80 is lit and the one at -40 is not. Origin 1
  // mirrors this, lighting 50 to 100. The last case checks that amount 0 leaves even the starting
  // edge empty.
  const Case cases[] = {
      {M::Horizontal, 0, true, 0.25f, {{{-80, 0}, true}, {{-40, 0}, false}, {{60, 0}, false}}},
      {M::Horizontal, 1, true, 0.25f, {{{80, 0}, true}, {{-80, 0}, false}}},
      {M::Vertical, 1, true, 0.5f, {{{0, 30}, true}, {{0, -30}, false}}},
      // Half a turn clockwise from the bottom runs through the left side.
      {M::Radial360, 0, true, 0.5f, {{{-60, 20}, true}, {{-60, -20}, true}, {{60, 20}, false}, {{60, -20}, false}}},
      {M::Radial360, 0, false, 0.5f, {{{60, 20}, true}, {{-60, 20}, false}}},
      {M::Radial360, 2, true, 0.25f, {{{40, 30}, true}, {{-40, 30}, false}, {{40, -30}, false}}},
      {M::Radial180, 0, true, 0.5f, {{{-60, 10}, true}, {{60, 10}, false}}},
      {M::Radial90, 0, true, 0.5f, {{{-80, 30}, true}, {{80, -40}, false}}},
      {M::Horizontal, 0, true, 0.0f, {{{-90, 0}, false}, {{0, 0}, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                      << " amount " << c.amount << (c.clockwise ? " cw" : " ccw"));
    // One widget serves all cases, so the four fill settings are written each time; any left out
    // would carry over from the case before.
    gauge->fillMethod = c.method;
    gauge->fillOrigin = c.origin;
    gauge->fillClockwise = c.clockwise;
    gauge->SetFillAmount(c.amount);
    Frames(1);
    Image img = Shot();
    for (auto& [offset, filled] : c.probes) {
      // At counts y upwards, so a positive offset.y probes above the centre, matching the way the
      // cases are written.
      Rgb p = At(img, cx + static_cast<int>(offset.x), cy + static_cast<int>(offset.y));
      EXPECT_EQ(p.r > 128, filled) << "at offset " << offset.x << "," << offset.y;
    }
  }
}

TEST_F(UiDraw, CanvasGroupsFadeAndLockedButtonsAreDimmed) {
  ui::Canvas* canvas = PixelCanvas("Canvas");
  ui::Image* faded = ui::CreateImage("Faded", &canvas->transform(), {60, 60}, {-90, 0}, {}, Color::White());
  // The group sits on the image's own object, so its alpha reaches this image and not the two
  // buttons beside it.
  auto* group = faded->gameObject().AddComponent<ui::CanvasGroup>();
  group->alpha = 0.5f;
  ui::Button* open = ui::CreateButton("Open", &canvas->transform(), "", {60, 60}, {0, 0});
  ui::Button* locked = ui::CreateButton("Locked", &canvas->transform(), "", {60, 60}, {90, 0});
  locked->interactable = false;
  (void)open;
  Frames(1);
  Image img = Shot("ui_states.png");
  const int cx = Screen::width() / 2, cy = Screen::height() / 2;
  EXPECT_TRUE(Near(At(img, cx - 90, cy), 128, 128, 128)) << "half alpha over black";
  // The open button is the control: it is drawn at full white, so the darker value read next comes
  // from the locked state.
  EXPECT_TRUE(Near(At(img, cx, cy), 255, 255, 255));
  const Rgb dim = At(img, cx + 90, cy);
  EXPECT_LT(dim.r, 160) << "a button that cannot be pressed is drawn dimmed";
  // The lower limit tells dimmed from missing, since a button that was not drawn at all would also
  // be below 160.
  EXPECT_GT(dim.r, 40);
  group->alpha = 0;
  Frames(1);
  EXPECT_TRUE(Near(At(Shot(), cx - 90, cy), 0, 0, 0)) << "an invisible group draws nothing";
}

TEST_F(UiDraw, SlicedSpritesKeepTheirBorders) {
  auto frame = std::make_shared<Texture2D>(16, 16, Color::White());
  // Point sampling keeps the step from red to white sharp; blending between texels would tint the
  // pixels probed near the border.
  frame->filterMode = FilterMode::Point;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (x < 4 || y < 4 || x >= 12 || y >= 12) frame->SetPixel(x, y, Color::Red());
  // The sprite below refers to the texture by this name, so it is registered before the frame that
  // draws it.
  Resources::RegisterAsset("test frame", frame);
  ui::Canvas* canvas = PixelCanvas("Canvas");
  ui::Sprite sprite("test frame");
  sprite.border = {4, 4, 4, 4};
  ui::Image* img = ui::CreateImage("Frame", &canvas->transform(), {200, 100}, {0, 0}, sprite);
  img->type = ui::Image::Type::Sliced;
  Frames(1);
  Image shot = Shot();
  // The 200 by 100 image is centred, so this is its bottom-left corner and the probes are offsets
  // from there. Offset 98 in height falls in the top four rows, 96 to 99.
  const int left = Screen::width() / 2 - 100, bottom = Screen::height() / 2 - 50;
  EXPECT_TRUE(Near(At(shot, left + 1, bottom + 50), 255, 0, 0)) << "the border stays 4 px wide";
  EXPECT_TRUE(Near(At(shot, left + 6, bottom + 50), 255, 255, 255)) << "inside it the centre stretches";
  EXPECT_TRUE(Near(At(shot, left + 100, bottom + 98), 255, 0, 0));
  EXPECT_TRUE(Near(At(shot, left + 100, bottom + 50), 255, 255, 255));
  img->type = ui::Image::Type::Simple;  // stretched whole: the border grows with the width
  Frames(1);
  // Stretching 16 texels over 200 pixels scales by 12.5, so the 4-texel border becomes 50 pixels
  // wide. Offset 20 is therefore red now, while in the sliced drawing it belonged to the white
  // centre.
  EXPECT_TRUE(Near(At(Shot(), left + 20, bottom + 50), 255, 0, 0));
}

TEST_F(UiDraw, MissingSpriteDrawsAPlainRectangleAndSaysSo) {
  ui::Canvas* canvas = PixelCanvas("Canvas");
  ui::CreateImage("Lost", &canvas->transform(), {50, 50}, {0, 0}, ui::Sprite("no such sprite"), Color::Green());
  Log::Capture capture;
  Frames(3);
  // Three frames but one error: the missing name is reported once, not each time the image is
  // drawn.
  EXPECT_EQ(capture.Count(LogLevel::Error, "no such sprite"), 1);
  EXPECT_TRUE(Near(At(Shot(), Screen::width() / 2, Screen::height() / 2), 0, 255, 0));
}

}  // namespace
}  // namespace cc::test

namespace cc::test {
namespace {

// A drawn frame keeps its lists from the frame before: once warmed up, the 3D view and the
// UI over it (rich text included) draw without a single allocation of ours. Mesa's own
// allocations (malloc inside the driver) are not counted.
// A picture is drawn only where it shows: the same screen as the whole quad gives, for fewer
// blended pixels. The reference is a Filled image at full amount, which draws the whole quad.
TEST_F(UiDraw, PicturesAreBlendedOnlyWhereTheyShow) {
  // The stripe centres run from -140 to 140 in steps of 40 and each stripe is 20 wide, so black
  // gaps alternate with eight different colours under the overlay.
  ui::Canvas* canvas = PixelCanvas("Canvas");
  // Stripes under the overlay, so a wrong blend anywhere shows.
  for (int i = 0; i < 8; ++i)
    ui::CreateImage("Stripe" + std::to_string(i), &canvas->transform(), {20, 180}, {-140.0f + 40.0f * i, 0}, {},
                    Color(0.2f + 0.1f * i, 0.9f - 0.1f * i, 0.5f, 1));
  // Builds an 80 by 45 picture whose alpha comes from the callback. u and v are taken at pixel
  // centres and run from about -1 to 1. The colour ramps peak at 79 * 3 = 237 and 44 * 5 = 220, so
  // they fit a byte without wrapping.
  auto picture = [](const std::function<float(float, float)>& alphaAt) {
    auto p = std::make_shared<Image>();
    p->width = 80, p->height = 45;
    p->rgba.resize(static_cast<size_t>(p->width * p->height * 4));
    for (int y = 0; y < p->height; ++y)
      for (int x = 0; x < p->width; ++x) {
        uint8_t* px = &p->rgba[static_cast<size_t>((y * p->width + x) * 4)];
        const float u = (x + 0.5f) / 40 - 1, v = (y + 0.5f) / 22.5f - 1;
        px[0] = 255, px[1] = static_cast<uint8_t>(x * 3), px[2] = static_cast<uint8_t>(y * 5);
        // Clamps before the cast, because the callbacks may return values below 0 or above 1,
        // which would not fit the byte.
        px[3] = static_cast<uint8_t>(std::clamp(alphaAt(u, v), 0.0f, 1.0f) * 255);
      }
    return std::shared_ptr<const Image>(p);
  };
  struct Case {
    const char* name;
    std::shared_ptr<const Image> picture;
    float atMostOfTheQuad;  // covered pixels of the overlay, as a share of the whole quad's
  };
  // The limits follow from the alpha shapes. In the first, the centre gives -0.55 * 2 = -1.1,
  // which clamps to clear. The corner covers a quarter of the width and 30% of the height, about
  // 7.5% of the quad, well under its 0.2. With nothing visible, not one pixel may be blended.
  const Case cases[] = {
      // Streaks strongest at the edges, clear in the middle, like the speed overlay.
      {"clear middle",
       picture([](float u, float v) { return (std::sqrt(u * u + v * v) / std::sqrt(2.0f) - 0.55f) * 2 + 0.3f * std::sin(u * 9); }),
       0.85f},
      {"one corner", picture([](float u, float v) { return u > 0.5f && v > 0.4f ? 0.8f : 0.0f; }), 0.2f},
      {"all clear", picture([](float, float) { return 0.0f; }), 0.0f},
  };
  ui::Image* overlay = ui::CreateImage("Overlay", &canvas->transform(), {320, 180}, {0, 0}, {}, Color(1, 1, 1, 0.8f));
  overlay->rectTransform().Stretch();
  overlay->fillMethod = ui::Image::FillMethod::Horizontal;
  overlay->SetFillAmount(1);
  // Hidden for one frame to learn how many pixels the stripes cost alone. That count is subtracted
  // later, leaving just the overlay's share.
  overlay->SetEnabled(false);
  Frames(1);
  const int64_t underneath = LastFrameStats().uiPixels;
  overlay->SetEnabled(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    overlay->sprite.picture = c.picture;
    overlay->type = ui::Image::Type::Filled;
    Frames(1);
    const Image whole = Shot();
    const int64_t wholePixels = LastFrameStats().uiPixels - underneath;
    // Only the type changes between the two pictures, so any difference comes from how much of the
    // quad is drawn.
    overlay->type = ui::Image::Type::Simple;
    Frames(1);
    // The file name is picked from the first letter of the case name, so a new case needs its own
    // letter here or it shares a name with another.
    const Image trimmed = Shot(std::string("ui_trimmed_") + (c.name[0] == 'c' ? "middle" : c.name[0] == 'o' ? "corner" : "clear") + ".png");
    const int64_t trimmedPixels = LastFrameStats().uiPixels - underneath;
    // Must stop the test on a mismatch, as the loop below indexes both buffers by the size of the
    // first.
    ASSERT_EQ(whole.rgba.size(), trimmed.rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i < whole.rgba.size(); ++i) differing += whole.rgba[i] != trimmed.rgba[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "bytes differ";
    // Proves that the reference really covers the full stretched quad, 57,600 pixels; a reference
    // that was trimmed too would make the comparison meaningless.
    EXPECT_NEAR(static_cast<double>(wholePixels), 320.0 * 180.0, 2.0);
    EXPECT_LE(static_cast<double>(trimmedPixels), c.atMostOfTheQuad * static_cast<double>(wholePixels));
    std::printf("%s: the overlay blended %lld of %lld pixels\n", c.name, static_cast<long long>(trimmedPixels),
                static_cast<long long>(wholePixels));
  }
}

TEST_F(UiDraw, SteadyFramesAllocateNothing) {
  GameObject* ground = GameObject::Create("Ground");
  ground->AddComponent<MeshFilter>(MeshBuilders::Plane(20, 20));
  ground->AddComponent<MeshRenderer>(std::make_shared<Material>(ShaderKind::Lit, Color(0.6f, 0.6f, 0.6f)));
  GameObject::Find("Main Camera")->transform().SetPosition({0, 4, -10});
  ui::Canvas* canvas = PixelCanvas("Canvas");
  ui::Text* score = ui::CreateText("Score", &canvas->transform(), "", {300, 60}, {0, 40}, 20);
  ui::CreateText("Title", &canvas->transform(), "<b>Crash</b> <color=#ffcc00>a long yellow caption that wraps</color>",
                 {200, 80}, {0, -40}, 16);
  ui::CreateImage("Gauge", &canvas->transform(), {120, 12}, {0, 0});
  auto show = [&](int frame) {
    // A value that changes every frame, as the HUD's counters do, formatted into the text
    // the widget already holds.
    score->text.assign("<color=red>Total Destroyed Cars : </color>");
    // The text has the same length each frame, so once the string has grown, assign and += fit in
    // the storage it already has and the test adds no allocations of its own.
    score->text += static_cast<char>('0' + frame % 10);
  };
  // Warm-up: lists, buffers and strings reach their working size before counting starts. Only the
  // digits 0 to 4 appear here, so the first showing of 5 to 9 falls inside the counted loop and
  // must be free of allocations too.
  for (int i = 0; i < 5; ++i) {
    show(i);
    Frames(1);
  }
  // Opened after the warm-up, so the growth of those first frames stays out of the count.
  AllocationScope scope;
  for (int i = 0; i < 30; ++i) {
    show(i);
    Frames(1);
  }
  EXPECT_EQ(scope.Count(), 0u) << scope.Bytes() << " bytes over 30 frames";
}

}  // namespace
}  // namespace cc::test

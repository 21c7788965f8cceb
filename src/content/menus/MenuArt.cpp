/*
 * Paints the menu's sprites in code and builds the widgets that show them. A picture is a
 * signed-distance function plus a colour function; Draw samples both once per pixel and registers
 * the texture under its sprite name. RegisterMenuSprites does this for the whole set, and the
 * helpers after it look the sprites up by those same names, so registration belongs before the
 * first widget. Panels and buttons are sliced so their corners keep their size, while icons are
 * mostly plain white and take their colour from the image.
 */
#include "content/menus/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Resources.h"
#include "platform/render/Texture.h"
#include "platform/ui/UiFactory.h"

namespace content::menu {

using namespace cc;

namespace {

// Shapes are drawn from signed distances in a square running -1..1 (y up); a negative
// distance is inside. Anti-aliasing comes from the distance itself, one pixel wide.
using Shape = std::function<float(Vec2)>;  // signed distance
using Paint = std::function<Color(Vec2)>;  // colour at a point inside

// Folds p into one quadrant, shrinks the box by radius, then grows the result back, which rounds
// the corners. For half 0.97 and radius 0.45, the point (0.97, 0) gives q = (0.45, -0.52) and
// distance 0, on the edge; the corner (0.97, 0.97) gives 0.64 - 0.45 = 0.19, outside. The radius
// should not exceed the smaller half extent.
float Box(Vec2 p, Vec2 half, float radius) {
  const Vec2 q = Vec2(std::fabs(p.x), std::fabs(p.y)) - half + Vec2(radius, radius);
  const Vec2 outside(std::max(q.x, 0.0f), std::max(q.y, 0.0f));
  return std::sqrt(outside.x * outside.x + outside.y * outside.y) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
float Circle(Vec2 p, Vec2 c, float r) {
  const Vec2 d = p - c;
  return std::sqrt(d.x * d.x + d.y * d.y) - r;
}
// Projects p onto the line a-b and clamps to its ends, which makes the caps round. The thickness
// is a half width: 0.17 draws a stroke 0.34 wide. The ends must differ, or the division is by
// zero.
float Segment(Vec2 p, Vec2 a, Vec2 b, float thickness) {
  const Vec2 pa = p - a, ba = b - a;
  const float h = Clamp01((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y));
  const Vec2 d = pa - ba * h;
  return std::sqrt(d.x * d.x + d.y * d.y) - thickness;
}
// A convex or concave polygon: distance to the edges, negative inside (even-odd rule).
float Polygon(Vec2 p, const std::vector<Vec2>& v) {
  float d = 1e9f;
  bool inside = false;
  // j trails i by one and starts at the last vertex, so the closing edge is included. The points
  // may run in either direction, but neighbouring ones must differ, as e's squared length is a
  // divisor.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const Vec2 e = v[j] - v[i], w = p - v[i];
    const float h = Clamp01((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y));
    const Vec2 b = w - e * h;
    // Squared distances are compared here, so a single square root at the end is enough.
    d = std::min(d, b.x * b.x + b.y * b.y);
    // Counts edges crossed by a ray going right from p. The first test is false for a horizontal
    // edge, which also keeps the division by the height difference from being by zero.
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}
float Union(float a, float b) { return std::min(a, b); }
// Takes shape b out of shape a: the result is inside only where a is inside and b is not.
float Cut(float a, float b) { return std::max(a, -b); }

void Draw(const char* name, int size, const Shape& shape, const Paint& paint, Vec4 border = Vec4(0)) {
  auto texture = std::make_shared<Texture2D>(size, size, Color(1, 1, 1, 0));
  const float pixel = 2.0f / static_cast<float>(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Rows run top to bottom; the shapes' y runs up.
      const Vec2 p(-1 + (x + 0.5f) * pixel, 1 - (y + 0.5f) * pixel);
      // Turns distance into opacity over one pixel: 0.5 on the outline, 1 from half a pixel
      // inside, 0 from half a pixel outside. At size 64 a pixel is 0.03125 units.
      const float coverage = Clamp01(0.5f - shape(p) / pixel);
      if (coverage <= 0) continue;
      Color c = paint(p);
      // Multiplied, not assigned, so a paint may be translucent itself, as the 0.35 alpha in
      // kShadow is.
      c.a *= coverage;
      texture->SetPixel(x, y, c);
    }
  texture->name = name;
  (void)border;
  Resources::RegisterAsset(name, texture);
}

Paint Flat(Color c = Color::White()) {
  return [c](Vec2) { return c; };
}

// Alternates outer and inner radius, starting at 90 degrees so that one point faces up. Five
// points give ten vertices, 36 degrees apart.
std::vector<Vec2> Star(float outer, float inner, int points) {
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    const float a = kPi * 0.5f + kPi * static_cast<float>(i) / points;
    const float r = i % 2 == 0 ? outer : inner;
    v.push_back({std::cos(a) * r, std::sin(a) * r});
  }
  return v;
}

}  // namespace

void RegisterMenuSprites() {
  // The panel is the first sprite registered, so finding it stands for the whole set and a
  // repeated call does nothing.
  if (Resources::Load<Texture2D>(sprites::kPanel)) return;
  constexpr int kIcon = 64;
  // Panels and buttons are white (tinted by their image colour) with a soft top light.
  Draw(sprites::kPanel, 64, [](Vec2 p) { return Box(p, {0.97f, 0.97f}, 0.45f); },
       [](Vec2 p) { return LerpColor(Color(0.9f, 0.9f, 0.92f, 1), Color(1, 1, 1, 1), (p.y + 1) * 0.5f); });
  Draw(sprites::kButton, 64, [](Vec2 p) { return Box(p, {0.97f, 0.97f}, 0.5f); },
       [](Vec2 p) {
         const float t = (p.y + 1) * 0.5f;
         // The factor 1.6 reaches full white at t = 0.625, which is y = 0.25; everything above
         // that is evenly lit.
         Color c = LerpColor(Color(0.72f, 0.72f, 0.75f, 1), Color(1, 1, 1, 1), std::min(1.0f, t * 1.6f));
         // Covers the bottom 9 of 64 rows, inside the 22 pixel border MenuButton sets, so slicing
         // keeps the lip's height on tall buttons.
         if (p.y < -0.72f) c = Color(0.55f, 0.55f, 0.6f, 1);  // the lip under the face
         return c;
       });
  Draw(sprites::kCoin, kIcon, [](Vec2 p) { return Circle(p, {0, 0}, 0.92f); },
       [](Vec2 p) {
         const float r = std::sqrt(p.x * p.x + p.y * p.y);
         if (r > 0.78f) return Color(0.85f, 0.55f, 0.08f, 1);
         if (r > 0.68f) return Color(1.0f, 0.88f, 0.35f, 1);
         const bool mark = std::fabs(p.x) < 0.12f && std::fabs(p.y) < 0.45f;
         return mark ? Color(0.85f, 0.55f, 0.08f, 1) : Color(1.0f, 0.78f, 0.15f, 1);
       });
  Draw(sprites::kGem, kIcon, [](Vec2 p) { return Polygon(p, {{-0.9f, 0.3f}, {-0.5f, 0.8f}, {0.5f, 0.8f}, {0.9f, 0.3f}, {0, -0.9f}}); },
       [](Vec2 p) {
         if (p.y > 0.3f) return p.x < 0 ? Color(0.6f, 0.95f, 1, 1) : Color(0.4f, 0.85f, 1, 1);
         return p.x < 0 ? Color(0.2f, 0.7f, 0.95f, 1) : Color(0.1f, 0.5f, 0.85f, 1);
       });
  Draw(sprites::kLock, kIcon,
       [](Vec2 p) {
         const float body = Box(p - Vec2(0, -0.3f), {0.7f, 0.55f}, 0.15f);
         // The absolute value of a circle's distance, less 0.13, is a ring 0.26 wide. The box
         // removes everything below y = 0.3, leaving the upper half as an arch.
         const float shackle = Cut(std::fabs(Circle(p, {0, 0.3f}, 0.45f)) - 0.13f, Box(p - Vec2(0, -0.5f), {1, 0.8f}, 0));
         return Cut(Union(body, shackle), Circle(p, {0, -0.3f}, 0.14f));
       },
       Flat());
  Draw(sprites::kTick, kIcon, [](Vec2 p) { return Union(Segment(p, {-0.7f, 0.05f}, {-0.2f, -0.5f}, 0.17f), Segment(p, {-0.2f, -0.5f}, {0.75f, 0.6f}, 0.17f)); },
       Flat());
  // Subtracting 0.08 from the distance grows the triangle by that much and rounds its corners, so
  // the tip reaches -0.63 rather than -0.55.
  Draw(sprites::kArrowLeft, kIcon, [](Vec2 p) { return Polygon(p, {{0.45f, 0.85f}, {-0.55f, 0}, {0.45f, -0.85f}}) - 0.08f; }, Flat());
  Draw(sprites::kArrowRight, kIcon, [](Vec2 p) { return Polygon(p, {{-0.45f, 0.85f}, {0.55f, 0}, {-0.45f, -0.85f}}) - 0.08f; }, Flat());
  Draw(sprites::kGear, kIcon,
       [](Vec2 p) {
         const float a = std::atan2(p.y, p.x);
         // The cosine peaks eight times per turn, giving eight teeth. The threshold of 0.2 makes
         // each tooth a little narrower than the gap beside it.
         const float teeth = std::cos(a * 8) > 0.2f ? 0.88f : 0.68f;
         return Cut(Circle(p, {0, 0}, teeth), Circle(p, {0, 0}, 0.3f));
       },
       Flat());
  Draw(sprites::kTrophy, kIcon,
       [](Vec2 p) {
         // The box starts at y = 0.35, the circle's centre, and leaves the lower half as a bowl.
         // The handle rings are added after this cut because they reach up to 0.77 and would lose
         // their tops to it.
         float cup = Cut(Circle(p, {0, 0.35f}, 0.6f), Box(p - Vec2(0, 1.1f), {1, 0.75f}, 0));
         cup = Union(cup, std::fabs(Circle(p, {-0.6f, 0.45f}, 0.25f)) - 0.07f);
         cup = Union(cup, std::fabs(Circle(p, {0.6f, 0.45f}, 0.25f)) - 0.07f);
         return Union(Union(cup, Box(p - Vec2(0, -0.4f), {0.12f, 0.3f}, 0)), Box(p - Vec2(0, -0.78f), {0.45f, 0.12f}, 0.05f));
       },
       Flat());
  Draw(sprites::kPlay, kIcon, [](Vec2 p) { return Polygon(p, {{-0.5f, 0.8f}, {0.75f, 0}, {-0.5f, -0.8f}}) - 0.06f; }, Flat());
  Draw(sprites::kBack, kIcon,
       [](Vec2 p) { return Union(Polygon(p, {{-0.85f, 0}, {-0.1f, 0.65f}, {-0.1f, -0.65f}}), Box(p - Vec2(0.3f, 0), {0.5f, 0.18f}, 0.05f)); },
       Flat());
  Draw(sprites::kQuit, kIcon, [](Vec2 p) { return Union(Segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.16f), Segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.16f)); },
       Flat());
  Draw(sprites::kStar, kIcon, [](Vec2 p) { return Polygon(p, Star(0.95f, 0.42f, 5)); }, Flat());
  Draw(sprites::kShare, kIcon,
       [](Vec2 p) {
         float d = Union(Circle(p, {0.55f, 0.55f}, 0.25f), Circle(p, {-0.55f, 0}, 0.25f));
         d = Union(d, Circle(p, {0.55f, -0.55f}, 0.25f));
         return Union(d, Union(Segment(p, {-0.55f, 0}, {0.55f, 0.55f}, 0.08f), Segment(p, {-0.55f, 0}, {0.55f, -0.55f}, 0.08f)));
       },
       Flat());
  Draw(sprites::kThumb, kIcon,  // a heart
       [](Vec2 p) {
         return Union(Union(Circle(p, {-0.38f, 0.3f}, 0.42f), Circle(p, {0.38f, 0.3f}, 0.42f)),
                      Polygon(p, {{-0.78f, 0.18f}, {0.78f, 0.18f}, {0, -0.85f}}));
       },
       Flat());
  // The triangle's base corners lie just within the circle, 0.54 from its centre against a radius
  // of 0.55, so the drop's outline has no notch where they meet.
  Draw(sprites::kPaint, kIcon, [](Vec2 p) { return Union(Circle(p, {0, -0.3f}, 0.55f), Polygon(p, {{-0.48f, -0.05f}, {0, 0.9f}, {0.48f, -0.05f}})); },
       Flat());
  Draw(sprites::kSpeaker, kIcon,
       [](Vec2 p) {
         float d = Union(Box(p - Vec2(-0.6f, 0), {0.2f, 0.25f}, 0.03f), Polygon(p, {{-0.45f, 0.25f}, {0.05f, 0.7f}, {0.05f, -0.7f}, {-0.45f, -0.25f}}));
         // A ring with everything left of x = 0.2 removed, leaving one sound wave on the right.
         const float arc = Cut(std::fabs(Circle(p, {0.05f, 0}, 0.6f)) - 0.07f, Box(p - Vec2(-0.4f, 0), {0.6f, 1}, 0));
         return Union(d, arc);
       },
       Flat());
  Draw(sprites::kShadow, kIcon, [](Vec2 p) { return Circle(p, {0, 0}, 0.8f); },
       [](Vec2 p) { return p.x + p.y * 0.3f > 0.1f ? Color(1, 1, 1, 0.35f) : Color(1, 1, 1, 1); });
  Draw(sprites::kFlag, kIcon, [](Vec2 p) { return Union(Box(p - Vec2(-0.7f, 0), {0.07f, 0.9f}, 0), Box(p - Vec2(0.05f, 0.4f), {0.7f, 0.45f}, 0)); },
       [](Vec2 p) {
         if (p.x < -0.6f) return Color(1, 1, 1, 1);
         // Cells are 0.25 wide, 8 pixels. Adding 1 keeps both indices from going negative, so the
         // remainder below is 0 or 1.
         const int cx = static_cast<int>(std::floor((p.x + 1) * 4)), cy = static_cast<int>(std::floor((p.y + 1) * 4));
         return (cx + cy) % 2 == 0 ? Color(1, 1, 1, 1) : Color(0.15f, 0.15f, 0.15f, 1);
       });
  Draw(sprites::kSiren, kIcon,
       [](Vec2 p) { return Union(Cut(Circle(p, {0, -0.15f}, 0.6f), Box(p - Vec2(0, -0.9f), {1, 0.75f}, 0)), Box(p - Vec2(0, -0.3f), {0.8f, 0.15f}, 0.05f)); },
       [](Vec2 p) { return p.y > -0.15f ? (p.x < 0 ? Color(1, 0.25f, 0.2f, 1) : Color(0.25f, 0.5f, 1, 1)) : Color(0.9f, 0.9f, 0.9f, 1); });
  Draw(sprites::kRoad, kIcon,
       [](Vec2 p) {
         const float road = Polygon(p, {{-0.35f, 0.9f}, {0.35f, 0.9f}, {0.9f, -0.9f}, {-0.9f, -0.9f}});
         // fmod keeps the sign of its first argument, so 2 is added to keep it positive; being a
         // multiple of 0.5, it does not shift the pattern. Rows from y = 0 to 0.25 get the gap,
         // 0.25 to 0.5 stay solid.
         const bool dash = std::fmod(p.y + 2.0f, 0.5f) < 0.25f;
         return dash ? Cut(road, Box(p, {0.06f, 1}, 0)) : road;
       },
       Flat());
  Draw(sprites::kVideo, kIcon, [](Vec2 p) { return Cut(Box(p, {0.9f, 0.65f}, 0.2f), Polygon(p, {{-0.25f, 0.35f}, {0.4f, 0}, {-0.25f, -0.35f}})); },
       Flat());
  Draw(sprites::kTilt, kIcon,
       [](Vec2 p) {
         const float c = std::cos(0.45f), s = std::sin(0.45f);
         // Turning the sample point clockwise by 0.45 radians makes the device appear turned
         // counterclockwise by about 26 degrees. Both boxes use q, so the screen stays aligned
         // with the body.
         const Vec2 q(c * p.x + s * p.y, -s * p.x + c * p.y);
         return Cut(Box(q, {0.42f, 0.8f}, 0.12f), Box(q - Vec2(0, 0.05f), {0.3f, 0.6f}, 0.02f));
       },
       Flat());
  Draw(sprites::kPad, kIcon,
       [](Vec2 p) {
         float d = Box(p, {0.9f, 0.5f}, 0.4f);
         d = Cut(d, Box(p - Vec2(-0.45f, 0), {0.22f, 0.07f}, 0));
         d = Cut(d, Box(p - Vec2(-0.45f, 0), {0.07f, 0.22f}, 0));
         d = Cut(d, Circle(p, {0.4f, 0.12f}, 0.1f));
         return Cut(d, Circle(p, {0.6f, -0.1f}, 0.1f));
       },
       Flat());
  Draw(sprites::kInfo, kIcon,
       [](Vec2 p) { return Cut(Cut(Circle(p, {0, 0}, 0.9f), Box(p - Vec2(0, -0.15f), {0.12f, 0.38f}, 0.04f)), Circle(p, {0, 0.48f}, 0.13f)); },
       Flat());
  // The settings' choices: the chosen one lit green with a bright rim, the other dark.
  Draw(sprites::kToggleOn, 64, [](Vec2 p) { return Box(p, {0.97f, 0.97f}, 0.5f); },
       [](Vec2 p) {
         // Reuses the shape's own box, so the rim follows the rounded corners at a width of about
         // 4 pixels. A change to the box above must be repeated here.
         const bool rim = Box(p, {0.97f, 0.97f}, 0.5f) > -0.12f;
         return rim ? Color(0.75f, 1, 0.8f, 1) : LerpColor(Color(0.15f, 0.6f, 0.25f, 1), Color(0.3f, 0.85f, 0.4f, 1), (p.y + 1) * 0.5f);
       });
  Draw(sprites::kToggleOff, 64, [](Vec2 p) { return Box(p, {0.97f, 0.97f}, 0.5f); },
       [](Vec2 p) { return LerpColor(Color(0.2f, 0.22f, 0.27f, 1), Color(0.3f, 0.33f, 0.4f, 1), (p.y + 1) * 0.5f); });
}

ui::Image* Panel(const std::string& name, Transform* parent, Vec2 size, Vec2 at, Color color) {
  ui::Image* image = ui::CreateImage(name, parent, size, at, ui::Sprite(sprites::kPanel), color);
  image->type = ui::Image::Type::Sliced;
  // The corner curve ends about 15 pixels in, so a 20 pixel border holds it whole and only flat
  // areas stretch.
  image->sprite.border = Vec4(20, 20, 20, 20);
  return image;
}

ui::Text* Label(const std::string& name, Transform* parent, const std::string& text, Vec2 size, Vec2 at, int fontSize,
                Color color, ui::TextAnchor align) {
  ui::Text* label = ui::CreateText(name, parent, text, size, at, fontSize);
  label->color = color;
  label->alignment = align;
  // Text does not take pointer hits, so a press on a caption reaches the button beneath it. Icon
  // does the same.
  label->raycastTarget = false;
  return label;
}

ui::Image* Icon(const std::string& name, Transform* parent, const char* sprite, Vec2 size, Vec2 at, Color color) {
  ui::Image* image = ui::CreateImage(name, parent, size, at, ui::Sprite(sprite), color);
  image->raycastTarget = false;
  image->preserveAspect = true;
  return image;
}

ui::Button* MenuButton(const std::string& name, Transform* parent, const std::string& label, Vec2 size, Vec2 at,
                       Color color, const char* icon, int fontSize) {
  // The built-in caption is left empty because the text is added below, where it can make room for
  // an icon.
  ui::Button* button = ui::CreateButton(name, parent, "", size, at, ui::Sprite(sprites::kButton));
  auto* image = button->gameObject().GetComponent<ui::Image>();
  image->color = color;
  image->type = ui::Image::Type::Sliced;
  image->sprite.border = Vec4(22, 22, 22, 22);
  // Scales with the height up to a cap: a height of 60 gives 36, while 80 would give 48 and is
  // held at 44.
  const float iconSize = std::min(size.y * 0.6f, 44.0f);
  if (icon && label.empty()) {
    Icon("Icon", &button->transform(), icon, {iconSize * 1.15f, iconSize * 1.15f}, {0, 3});
  } else if (icon) {
    // For a 300 by 60 button the icon is 36 wide and centred at -116, 16 in from the left edge.
    // The label is then 228 wide, centred at 26, which leaves 10 beside the icon and 10 at the
    // right.
    Icon("Icon", &button->transform(), icon, {iconSize, iconSize}, {-size.x * 0.5f + iconSize * 0.5f + 16, 3});
    Label("Text", &button->transform(), label, {size.x - iconSize - 36, size.y}, {iconSize * 0.5f + 8, 3}, fontSize);
  } else if (!label.empty()) {
    Label("Text", &button->transform(), label, {size.x - 16, size.y}, {0, 3}, fontSize);
  }
  return button;
}

void FocusRing(ui::FocusNavigator& navigator) {
  navigator.ringSprite = ui::Sprite(sprites::kPanel);
  // Set after the sprite is assigned, since assigning it again would replace the border.
  navigator.ringSprite.border = Vec4(11, 11, 11, 11);
}

// Returns the text rather than the pill, so the caller can write the amount over the initial "0".
// It is right-aligned, so longer numbers grow towards the icon; the text area stops 5 short of it.
ui::Text* CurrencyPill(const std::string& name, Transform* parent, const char* icon, Vec2 at) {
  ui::Image* pill = Panel(name, parent, {190, 52}, at, Color(0.04f, 0.05f, 0.08f, 0.75f));
  pill->raycastTarget = false;
  Icon(name + " icon", &pill->transform(), icon, {40, 40}, {-70, 0});
  return Label(name + " text", &pill->transform(), "0", {130, 48}, {20, 0}, 28, palette::kText, ui::TextAnchor::MiddleRight);
}

}  // namespace content::menu

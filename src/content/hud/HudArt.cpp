// The HUD's pictures are drawn with signed distances: each shape gives the distance of a
// pixel to its edge, and coverage comes from that distance over about one pixel, so the
// edges are smooth at any size. Pictures are made once and shared.
#include "content/hud/HudArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Image.h"

namespace content::hud {

using namespace cc;

namespace {

struct P {
  float x, y;
};

float Len(P a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// Distances, negative inside. Coordinates in -1..1 with y up.
float Circle(P p, P c, float r) { return Len({p.x - c.x, p.y - c.y}) - r; }
// `half` is the full half-size, corners included: the box is shrunk by `round` and then grown
// back. With half.x 0.5 and round 0.1, a point at x 0.7 on the axis gives 0.3 - 0.1 = 0.2. `round`
// must not exceed the smaller half-size.
float Box(P p, P c, P half, float round = 0) {
  const float dx = std::fabs(p.x - c.x) - half.x + round, dy = std::fabs(p.y - c.y) - half.y + round;
  return Len({std::max(dx, 0.0f), std::max(dy, 0.0f)}) + std::min(std::max(dx, dy), 0.0f) - round;
}
// `h` is the nearest point's place along a-b, clamped so that the ends come out round. `width` is
// half the stroke's thickness. The two ends must differ, as their squared distance is the divisor.
float Segment(P p, P a, P b, float width) {
  const P pa{p.x - a.x, p.y - a.y}, ba{b.x - a.x, b.y - a.y};
  const float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
  return Len({pa.x - ba.x * h, pa.y - ba.y * h}) - width;
}
// A convex or concave polygon (even-odd rule), distance to the nearest edge.
float Polygon(P p, const std::vector<P>& v) {
  float d = 1e9f;
  bool inside = false;
  // `j` trails `i` and starts at the last corner, so the closing edge is tested too. An empty list
  // skips the loop and counts as far outside.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const P a = v[j], b = v[i];
    d = std::min(d, Segment(p, a, b, 0));
    // An edge counts only if exactly one of its ends is above the point. Level edges therefore
    // never reach the division, and a corner shared by two edges is not counted twice.
    if (((b.y > p.y) != (a.y > p.y)) && (p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)) inside = !inside;
  }
  return inside ? -d : d;
}
// A ring arc from angle a0 to a1 (radians, anticlockwise from +x).
float Arc(P p, float r, float width, float a0, float a1) {
  // atan2 gives -pi..pi, so the angle is lifted by full turns until it reaches a0, which must not
  // be below -pi. For the arc 0.7..5.6, a point at -1 becomes 5.28 and lies on the arc, while one
  // at 0 becomes 6.28 and falls in the gap.
  float a = std::atan2(p.y, p.x);
  while (a < a0) a += 2 * kPi;
  if (a <= a1) return std::fabs(Len(p) - r) - width;
  // In the gap the nearest part is one of the two ends, which get round caps.
  const P e0{r * std::cos(a0), r * std::sin(a0)}, e1{r * std::cos(a1), r * std::sin(a1)};
  return std::min(Len({p.x - e0.x, p.y - e0.y}), Len({p.x - e1.x, p.y - e1.y})) - width;
}
// The smaller distance joins two shapes. In the same way max(a, b) keeps their overlap, and max(a,
// -b) cuts b out of a; the icons below are built from these three.
float Union(float a, float b) { return std::min(a, b); }

// An arrowhead at `tip` pointing along angle `dir` (radians).
float Head(P p, P tip, float dir, float size) {
  const float c = std::cos(dir), s = std::sin(dir);
  // Steps from the tip along `dir` and to its left. For size 0.25 and dir 0 the back corners lie
  // at (-0.25, 0.2) and (-0.25, -0.2) from the tip.
  auto at = [&](float along, float side) { return P{tip.x + c * along - s * side, tip.y + s * along + c * side}; };
  return Polygon(p, {tip, at(-size, size * 0.8f), at(-size, -size * 0.8f)});
}

using Shape = std::function<float(P)>;

// Returns the icon's distance function rather than a picture, so that one outline serves buttons
// and glyphs at their own sizes.
Shape IconShape(Icon icon) {
  switch (icon) {
    // So far from any edge that the coverage is zero and nothing is drawn.
    case Icon::None: return [](P) { return 1e9f; };
    case Icon::Up: return [](P p) { return Polygon(p, {{0, 0.55f}, {0.5f, -0.05f}, {0.2f, -0.05f}, {0.2f, -0.5f}, {-0.2f, -0.5f}, {-0.2f, -0.05f}, {-0.5f, -0.05f}}); };
    case Icon::Down: return [](P p) { return Polygon(p, {{0, -0.55f}, {0.5f, 0.05f}, {0.2f, 0.05f}, {0.2f, 0.5f}, {-0.2f, 0.5f}, {-0.2f, 0.05f}, {-0.5f, 0.05f}}); };
    case Icon::Left: return [](P p) { return Polygon(p, {{-0.55f, 0}, {0.35f, 0.5f}, {0.35f, -0.5f}}); };
    case Icon::Right: return [](P p) { return Polygon(p, {{0.55f, 0}, {-0.35f, 0.5f}, {-0.35f, -0.5f}}); };
    case Icon::Handbrake:
      return [](P p) {
        // The absolute value turns a disc into its outline: this band runs from radius 0.48 to
        // 0.62.
        const float ring = std::fabs(Circle(p, {0, 0}, 0.55f)) - 0.07f;
        const float stem = Box(p, {-0.12f, 0}, {0.07f, 0.32f});
        const float bowl = std::fabs(Box(p, {0.02f, 0.13f}, {0.14f, 0.13f}, 0.12f)) - 0.065f;
        // The cut keeps the bowl's outline only right of x = -0.12, the middle of the stem, so its
        // left side doesn't stick out.
        return Union(ring, Union(stem, std::max(bowl, -(p.x + 0.12f))));
      };
    case Icon::Boost: return [](P p) { return Polygon(p, {{0.1f, 0.6f}, {-0.35f, -0.05f}, {-0.02f, -0.05f}, {-0.15f, -0.6f}, {0.35f, 0.1f}, {0.04f, 0.1f}}); };
    case Icon::RollLeft:
      return [](P p) { return Union(Arc(p, 0.42f, 0.08f, 0.2f, 2.8f), Head(p, {-0.62f, 0.02f}, -1.9f, 0.25f)); };
    // Mirrors RollLeft: each angle t becomes pi - t, so 0.2..2.8 turns into 0.34..2.94 and the
    // head's -1.9 into -1.24.
    case Icon::RollRight:
      return [](P p) { return Union(Arc(p, 0.42f, 0.08f, 0.34f, 2.94f), Head(p, {0.62f, 0.02f}, -1.24f, 0.25f)); };
    case Icon::Pause: return [](P p) { return Union(Box(p, {-0.2f, 0}, {0.1f, 0.4f}, 0.03f), Box(p, {0.2f, 0}, {0.1f, 0.4f}, 0.03f)); };
    case Icon::Play: return [](P p) { return Polygon(p, {{0.5f, 0}, {-0.3f, 0.45f}, {-0.3f, -0.45f}}); };
    case Icon::Repair:
      return [](P p) {
        const float handle = Segment(p, {-0.38f, -0.38f}, {0.18f, 0.18f}, 0.1f);
        const float head = Circle(p, {0.26f, 0.26f}, 0.24f);
        const float jaw = Box(p, {0.36f, 0.36f}, {0.08f, 0.08f});
        // The notch's far corner at (0.44, 0.44) lies beyond the head's edge, so the cut opens
        // outwards instead of leaving a closed hole.
        return std::max(Union(handle, head), -jaw);
      };
    case Icon::Reset:
      return [](P p) { return Union(Arc(p, 0.4f, 0.08f, 0.7f, 5.6f), Head(p, {0.42f, 0.36f}, 2.3f, 0.26f)); };
    case Icon::Home:
      return [](P p) {
        const float roof = Polygon(p, {{0, 0.55f}, {0.55f, 0.05f}, {-0.55f, 0.05f}});
        const float body = Box(p, {0, -0.2f}, {0.36f, 0.28f});
        // Reaches down to -0.49, just past the body's -0.48, so no thin line is left under the
        // door.
        const float door = Box(p, {0, -0.3f}, {0.1f, 0.19f});
        return std::max(Union(roof, body), -door);
      };
    case Icon::Camera:
      return [](P p) {
        const float body = Box(p, {0, -0.05f}, {0.5f, 0.32f}, 0.08f);
        const float top = Box(p, {-0.15f, 0.3f}, {0.15f, 0.08f}, 0.03f);
        const float lens = std::fabs(Circle(p, {0.02f, -0.05f}, 0.2f)) - 0.06f;
        return std::max(Union(body, top), -lens);
      };
    case Icon::Skip:
      return [](P p) {
        return Union(Polygon(p, {{0.05f, 0}, {-0.45f, 0.4f}, {-0.45f, -0.4f}}), Polygon(p, {{0.55f, 0}, {0.05f, 0.4f}, {0.05f, -0.4f}}));
      };
    case Icon::Respawn:
      return [](P p) {
        const float pole = Box(p, {-0.3f, 0}, {0.05f, 0.55f});
        const float flag = Polygon(p, {{-0.25f, 0.55f}, {0.45f, 0.35f}, {-0.25f, 0.1f}});
        return Union(pole, flag);
      };
    case Icon::Tilt:
      return [](P p) {
        const float c = std::cos(0.4f), s = std::sin(0.4f);
        // Turning the point clockwise turns the drawing anticlockwise by 0.4 radians. Both parts
        // use `q`, so they tilt together, and a rotation leaves distances unchanged.
        const P q{c * p.x + s * p.y, -s * p.x + c * p.y};
        const float phone = std::fabs(Box(q, {0, 0}, {0.26f, 0.48f}, 0.08f)) - 0.06f;
        return Union(phone, Circle(q, {0, -0.36f}, 0.05f));
      };
    case Icon::Buttons:
      return [](P p) {
        return Union(Polygon(p, {{-0.6f, 0}, {-0.1f, 0.35f}, {-0.1f, -0.35f}}), Polygon(p, {{0.6f, 0}, {0.1f, 0.35f}, {0.1f, -0.35f}}));
      };
    case Icon::Video:
      return [](P p) {
        const float frame = std::fabs(Box(p, {0, 0}, {0.52f, 0.36f}, 0.08f)) - 0.06f;
        return Union(frame, Polygon(p, {{0.22f, 0}, {-0.14f, 0.2f}, {-0.14f, -0.2f}}));
      };
    case Icon::Gem: return [](P p) { return Polygon(p, {{0, -0.55f}, {0.5f, 0.1f}, {0.3f, 0.4f}, {-0.3f, 0.4f}, {-0.5f, 0.1f}}); };
    case Icon::Coin:
      // Cuts a ring from radius 0.33 to 0.43 out of the disc.
      return [](P p) { return std::max(Circle(p, {0, 0}, 0.55f), -(std::fabs(Circle(p, {0, 0}, 0.38f)) - 0.05f)); };
  }
  return [](P) { return 1e9f; };
}

// Blends colours whose channels are not multiplied by alpha, hence the division by the resulting
// alpha. White at half coverage over opaque black gives mid grey; over a clear pixel it stays pure
// white with alpha 0.5, so edges get no dark fringe.
Color Over(const Color& under, const Color& over, float coverage) {
  const float a = over.a * coverage;
  const float outA = a + under.a * (1 - a);
  // Both layers are clear here, and the mix would divide by zero.
  if (outA <= 0) return Color(0, 0, 0, 0);
  auto mix = [&](float o, float u) { return (o * a + u * under.a * (1 - a)) / outA; };
  return Color(mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b), outA);
}

// Draws `size` × `size` (or w × h) pixels; `paint` gives the colour at a point in -1..1
// (x scaled by the aspect), `pixel` the size of a pixel in those units.
std::shared_ptr<const Image> Draw(int w, int h, const std::function<Color(P, float)>& paint) {
  auto image = std::make_shared<Image>();
  image->width = w;
  image->height = h;
  image->rgba.resize(static_cast<size_t>(w) * h * 4);
  // The shorter side spans -1..1 and the longer one goes beyond: 240 × 80 gives 0.025 per pixel,
  // so x runs over -3..3.
  const float scale = 2.0f / static_cast<float>(std::min(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Samples pixel centres, and flips y because row 0 is the top of the picture.
      const P p{(x + 0.5f - w * 0.5f) * scale, (h * 0.5f - y - 0.5f) * scale};
      const Color c = paint(p, scale);
      uint8_t* px = &image->rgba[(static_cast<size_t>(y) * w + x) * 4];
      // The clamp matters: the buttons' shading can push a channel above 1, which would not fit a
      // byte. Adding 0.5 rounds to the nearest value.
      px[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
      px[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
      px[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
      px[3] = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255 + 0.5f);
    }
  return image;
}

// Half on the edge itself, full from half a pixel inside, none from half a pixel outside. Passing
// a larger `pixel` widens this ramp and blurs the edge.
float Coverage(float distance, float pixel) { return std::clamp(0.5f - distance / pixel, 0.0f, 1.0f); }

std::map<std::string, std::shared_ptr<const Image>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Image>> cache;
  return cache;
}

// `make` runs only when the name has no picture yet, so the name must contain everything that
// changes the drawing. A new parameter left out of it would return an older picture.
ui::Sprite Cached(const std::string& name, const std::function<std::shared_ptr<const Image>()>& make) {
  auto& slot = Cache()[name];
  // The reference stays valid while `make` runs, as a std::map does not move its entries.
  if (!slot) slot = make();
  ui::Sprite sprite;
  sprite.picture = slot;
  return sprite;
}

// Colours that agree to three decimals share a picture: 0.5001 and 0.5004 both give 0.500.
std::string Key(const char* kind, int icon, const Color& c) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%s%d-%.3f-%.3f-%.3f-%.3f", kind, icon, c.r, c.g, c.b, c.a);
  return buffer;
}

}  // namespace

ui::Sprite RoundButton(Icon icon, Color base) {
  return Cached(Key("round", static_cast<int>(icon), base), [icon, base] {
    const Shape shape = IconShape(icon);
    return Draw(160, 160, [&](P p, float px) {
      Color c(0, 0, 0, 0);
      // Soft shadow, rim, body with a light top, then the icon.
      c = Over(c, Color(0, 0, 0, 0.35f), Coverage(Circle(p, {0, -0.05f}, 0.93f), px * 6));
      // The body drawn next stops at 0.82, which leaves 0.08 of this disc as the rim, about 6
      // pixels.
      c = Over(c, Color(1, 1, 1, 0.9f), Coverage(Circle(p, {0, 0}, 0.9f), px));
      // Runs from 0.75 at y = -1 to 1.1 at y = 1.
      const float shade = 0.75f + 0.35f * (p.y * 0.5f + 0.5f);
      c = Over(c, Color(base.r * shade, base.g * shade, base.b * shade, base.a), Coverage(Circle(p, {0, 0}, 0.82f), px));
      // The second term limits the highlight to the part above y = 0.1.
      c = Over(c, Color(1, 1, 1, 0.18f), Coverage(std::max(Circle(p, {0, 0}, 0.8f), -(p.y - 0.1f)), px));
      // Dividing the point by 0.82 shrinks the icon to the body's size. The distance is multiplied
      // back, or its edge would be sharper than one pixel.
      c = Over(c, Color(1, 1, 1, 1), Coverage(shape(P{p.x / 0.82f, p.y / 0.82f}) * 0.82f, px));
      return c;
    });
  });
}

ui::Sprite Panel(Color top, Color bottom, Color border) {
  return Cached(Key("panel", 0, top) + Key("", 0, bottom) + Key("", 0, border), [=] {
    return Draw(360, 240, [&](P p, float px) {
      // Must match 360 / 240, since x runs over -1.5..1.5 in this picture.
      const float aspect = 1.5f;
      Color c(0, 0, 0, 0);
      const float d = Box(p, {0, 0}, {aspect - 0.03f, 0.97f}, 0.16f);
      c = Over(c, border, Coverage(d, px));
      const float t = Clamp01(p.y * 0.5f + 0.5f);
      // Adding to the distance shrinks the shape: 0.025 leaves 3 pixels of border. The border
      // colour lies under the whole panel, so it shows through a translucent fill.
      c = Over(c, LerpColor(bottom, top, t), Coverage(d + 0.025f, px));
      return c;
    });
  });
}

ui::Sprite Pill(Color base) {
  return Cached(Key("pill", 0, base), [base] {
    return Draw(240, 80, [&](P p, float px) {
      Color c(0, 0, 0, 0);
      // The rounding is nearly the whole half-height, which makes the ends almost half circles.
      const float d = Box(p, {0, 0}, {2.9f, 0.9f}, 0.85f);
      c = Over(c, Color(1, 1, 1, 0.85f), Coverage(d, px));
      const float shade = 0.8f + 0.3f * (p.y * 0.5f + 0.5f);
      // The 0.08 inset leaves a light rim of about 3 pixels.
      c = Over(c, Color(base.r * shade, base.g * shade, base.b * shade, base.a), Coverage(d + 0.08f, px));
      return c;
    });
  });
}

ui::Sprite Glyph(Icon icon, Color tint) {
  return Cached(Key("glyph", static_cast<int>(icon), tint), [icon, tint] {
    const Shape shape = IconShape(icon);
    // Over a clear pixel the tint keeps its colour, and only its alpha follows the coverage.
    return Draw(96, 96, [&](P p, float px) { return Over(Color(0, 0, 0, 0), tint, Coverage(shape(p), px)); });
  });
}

}  // namespace content::hud

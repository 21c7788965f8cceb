#include "platform/render/SurfaceTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/Texture.h"

namespace cc {
namespace {

// Integer hash of a lattice point; the period wraps the lattice so noise tiles.
float Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
               static_cast<uint32_t>(seed) * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return (h & 0xffffffu) / 16777215.0f;
}

int Wrap(int i, int period) { return ((i % period) + period) % period; }

// Smooth value noise over a lattice of `cellsU` × `cellsV` cells across the picture (u, v
// in 0..1); a lattice that wraps keeps the picture seamless. Unequal counts stretch it.
float Noise2(float u, float v, int cellsU, int cellsV, int seed) {
  const float x = u * cellsU, y = v * cellsV;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  const int xa = Wrap(x0, cellsU), xb = Wrap(x0 + 1, cellsU), ya = Wrap(y0, cellsV), yb = Wrap(y0 + 1, cellsV);
  const float a = Hash(xa, ya, seed), b = Hash(xb, ya, seed), c = Hash(xa, yb, seed), d = Hash(xb, yb, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float Noise(float u, float v, int period, int seed) { return Noise2(u, v, period, period, seed); }

// Octaves of noise, each twice as fine and half as strong; 0..1.
float Fbm(float u, float v, int period, int octaves, int seed) {
  float sum = 0, weight = 0.5f, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += Noise(u, v, period << i, seed + i * 17) * weight;
    total += weight;
    weight *= 0.5f;
  }
  return sum / total;
}

Color Mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Scale(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
// 1 inside a line of half-width `half` around `centre`, soft over a pixel or so.
float Band(float x, float centre, float half, float soft) { return 1 - Smooth(half, half + soft, std::fabs(x - centre)); }

Color Asphalt(float u, float v, float px, bool markings) {
  const float grain = Noise(u, v, 64, 1) * 0.5f + Noise(u, v, 32, 2) * 0.5f;
  const float patches = Fbm(u, v, 4, 3, 3);
  const float speck = Hash(static_cast<int>(u * 128), static_cast<int>(v * 128), 4);
  float k = 0.78f + grain * 0.22f + (patches - 0.5f) * 0.22f;
  if (speck > 0.93f) k += 0.18f;  // light aggregate stones
  if (speck < 0.05f) k -= 0.12f;
  Color c = Scale({0.25f, 0.25f, 0.27f, 1}, k);
  if (markings) {
    // Edge lines are solid; the centre line is dashed, half of each repeat painted.
    const float wear = 0.85f + 0.15f * Noise(u, v, 32, 5);
    float paint = std::max(Band(u, 0.04f, 0.012f, px), Band(u, 0.96f, 0.012f, px));
    const float dash = Smooth(0.0f, px * 2, v) * (1 - Smooth(0.5f - px * 2, 0.5f, v));
    paint = std::max(paint, Band(u, 0.5f, 0.012f, px) * dash);
    c = Mix(c, Scale({0.92f, 0.92f, 0.88f, 1}, wear), paint);
  }
  return c;
}

Color Kerb(float u, float v, float px) {
  // Red and white blocks in a checker, so a kerb strip alternates along its length
  // whichever world axis it runs along, with dark joints and a worn top.
  const float bu = std::fmod(u * 2, 1.0f), bv = std::fmod(v * 2, 1.0f);
  const bool red = (u < 0.5f) != (v < 0.5f);
  Color c = red ? Color{0.78f, 0.12f, 0.1f, 1} : Color{0.9f, 0.9f, 0.88f, 1};
  const float joint = std::max(std::max(Band(bu, 0, 0.015f, px), Band(bu, 1, 0.015f, px)),
                               std::max(Band(bv, 0, 0.015f, px), Band(bv, 1, 0.015f, px)));
  c = Mix(c, {0.2f, 0.2f, 0.2f, 1}, joint * 0.7f);
  return Scale(c, 0.86f + 0.14f * Fbm(u, v, 8, 3, 11));
}

Color Grass(float u, float v) {
  const float patches = Fbm(u, v, 4, 4, 21);
  const float blades = Noise2(u, v, 64, 16, 22);  // short strokes, roughly upright
  Color c = Mix({0.22f, 0.42f, 0.14f, 1}, {0.38f, 0.55f, 0.2f, 1}, patches);
  c = Scale(c, 0.78f + 0.3f * blades);
  if (Hash(static_cast<int>(u * 128), static_cast<int>(v * 128), 23) > 0.985f) c = {0.7f, 0.68f, 0.35f, 1};
  return c;
}

Color Dirt(float u, float v) {
  const float base = Fbm(u, v, 4, 4, 31);
  Color c = Mix({0.42f, 0.31f, 0.2f, 1}, {0.6f, 0.47f, 0.32f, 1}, base);
  const float pebble = Noise(u, v, 32, 32);
  if (pebble > 0.78f) c = Mix(c, {0.66f, 0.6f, 0.52f, 1}, (pebble - 0.78f) * 4);
  return Scale(c, 0.85f + 0.2f * Noise(u, v, 64, 33));
}

Color Concrete(float u, float v, float px) {
  const float base = Fbm(u, v, 4, 4, 41);
  Color c = Scale({0.64f, 0.64f, 0.62f, 1}, 0.85f + 0.2f * base);
  if (Hash(static_cast<int>(u * 128), static_cast<int>(v * 128), 42) > 0.96f) c = Scale(c, 0.8f);  // pores
  // The slab's joint runs round the edge of each repeat.
  const float seam = std::max(std::max(Band(u, 0, px, px), Band(u, 1, px, px)), std::max(Band(v, 0, px, px), Band(v, 1, px, px)));
  return Mix(c, {0.36f, 0.36f, 0.35f, 1}, seam * 0.8f);
}

Color Brick(float u, float v, float px) {
  // Four courses a repeat, two bricks a course, every other course shifted by half a brick.
  const int row = std::min(static_cast<int>(v * 4), 3);
  const float shifted = u + (row % 2 ? 0.25f : 0.0f);
  const int column = static_cast<int>(std::floor(shifted * 2));
  const float bx = shifted * 2 - column, by = v * 4 - row;
  const float mortar = std::max(std::max(Band(bx, 0, 0.03f, px * 2), Band(bx, 1, 0.03f, px * 2)),
                                std::max(Band(by, 0, 0.06f, px * 4), Band(by, 1, 0.06f, px * 4)));
  const float shade = Hash(Wrap(column, 2), row, 51);
  Color brick = Mix({0.5f, 0.2f, 0.14f, 1}, {0.7f, 0.34f, 0.22f, 1}, shade);
  brick = Scale(brick, 0.85f + 0.25f * Noise(u, v, 32, 52));
  return Mix(brick, Scale({0.7f, 0.68f, 0.64f, 1}, 0.9f + 0.1f * Noise(u, v, 64, 53)), mortar);
}

Color Metal(float u, float v, float px) {
  // Brushed along u, with a panel seam and rivets at the edge of each repeat.
  const float brush = Noise(u, v, 128, 61) * 0.6f + Noise2(u, v, 16, 128, 62) * 0.4f;
  Color c = Scale({0.62f, 0.64f, 0.68f, 1}, 0.85f + 0.2f * brush);
  const float seam = std::max(Band(v, 0, px, px), Band(v, 1, px, px));
  c = Mix(c, {0.3f, 0.31f, 0.33f, 1}, seam);
  for (float rx : {0.125f, 0.375f, 0.625f, 0.875f}) {
    const float d = std::hypot(u - rx, v - 0.06f);
    c = Mix(c, {0.82f, 0.83f, 0.86f, 1}, 1 - Smooth(0.012f, 0.012f + px, d));
  }
  return c;
}

Color WoodGrain(float u, float v, int seed) {
  // Growth rings as stretched stripes along v, bent by noise.
  const float bend = Fbm(u, v, 4, 3, seed) * 6;
  const float rings = 0.5f + 0.5f * std::sin((u * 24 + bend) * 2 * kPi / 2);
  Color c = Mix({0.42f, 0.27f, 0.14f, 1}, {0.62f, 0.44f, 0.24f, 1}, rings * 0.6f + 0.4f * Noise(u, v, 16, seed + 1));
  return Scale(c, 0.9f + 0.1f * Noise2(u, v, 128, 8, seed + 2));
}

Color Wood(float u, float v, float px) {
  // Four planks a repeat, each with its own grain offset and shade.
  const int plank = std::min(static_cast<int>(u * 4), 3);
  Color c = Scale(WoodGrain(u, v + plank * 0.37f, 71 + plank * 5), 0.9f + 0.15f * Hash(plank, 0, 72));
  const float gap = std::max(Band(u * 4 - plank, 0, 0.02f, px * 4), Band(u * 4 - plank, 1, 0.02f, px * 4));
  return Mix(c, {0.18f, 0.11f, 0.06f, 1}, gap);
}

Color Crate(float u, float v, float px) {
  // A frame round the face and a diagonal brace over horizontal boards.
  Color boards = Wood(v, u, px);
  const float frame = std::max(std::max(Band(u, 0, 0.1f, px), Band(u, 1, 0.1f, px)),
                               std::max(Band(v, 0, 0.1f, px), Band(v, 1, 0.1f, px)));
  const float brace = Band(u - v, 0, 0.07f, px * 1.5f);
  Color frameWood = Scale(WoodGrain(u, v, 81), 0.75f);
  Color c = Mix(boards, frameWood, std::max(frame, brace));
  // A dark line where the frame meets the boards reads as depth.
  const float edge = std::max(std::max(Band(u, 0.1f, px, px), Band(u, 0.9f, px, px)),
                              std::max(Band(v, 0.1f, px, px), Band(v, 0.9f, px, px)));
  return Mix(c, {0.15f, 0.09f, 0.05f, 1}, edge * 0.8f);
}

Color Tread(float u, float v, float px) {
  // Four blocks round the picture's height with zig-zag grooves, a rib down the middle.
  const float zig = std::fabs(std::fmod(v * 8, 1.0f) - 0.5f) * 0.12f;
  const float groove = std::max(Band(u, 0.33f + zig, 0.025f, px), Band(u, 0.67f - zig, 0.025f, px));
  const float sipe = Band(std::fmod(v * 8 + u, 1.0f), 0.5f, 0.03f, px * 8) * (1 - Band(u, 0.5f, 0.14f, px));
  Color c = Scale({0.1f, 0.1f, 0.1f, 1}, 0.85f + 0.3f * Noise(u, v, 64, 91));
  return Mix(c, {0.03f, 0.03f, 0.03f, 1}, std::max(groove, sipe * 0.8f));
}

Color CarPaint(float u, float v) {
  // White (the tint gives the paint colour) with a fine metallic flake.
  const float flake = Hash(static_cast<int>(u * 128), static_cast<int>(v * 128), 101);
  const float k = 0.94f + (flake - 0.5f) * 0.1f + (Noise(u, v, 8, 102) - 0.5f) * 0.03f;
  return {k, k, k, 1};
}

Color Carbon(float u, float v) {
  // A 2×2 twill: tows alternate across and along, each shaded across its width.
  const float cu = u * 8, cv = v * 8;
  const int iu = static_cast<int>(cu), iv = static_cast<int>(cv);
  const bool across = ((iu + iv / 2) + (iv % 2)) % 2 == 0;
  const float t = across ? cv - iv : cu - iu;
  const float shade = 0.6f + 0.4f * std::sin(t * kPi);
  const float k = 0.08f + 0.1f * shade * (across ? 1.0f : 0.75f);
  return {k, k, k * 1.08f, 1};
}

Color Glass(float u, float v) {
  // Faint streaks of dust; the material's alpha makes it see-through.
  const float streak = Noise2(u, v, 4, 16, 111);
  const float k = 0.9f + 0.1f * streak;
  return {k, k, k, 1};
}

Color Chevron(float u, float v, float px) {
  // Yellow and black stripes at 45°, two pairs a repeat.
  const float t = std::fmod(u + v, 0.5f) * 2;
  const float black = Smooth(0.5f - px * 2, 0.5f + px * 2, t) * (1 - Smooth(1 - px * 2, 1.0f, t));
  Color c = Mix({0.95f, 0.74f, 0.08f, 1}, {0.07f, 0.07f, 0.07f, 1}, black);
  return Scale(c, 0.9f + 0.1f * Noise(u, v, 32, 121));
}

Color Picture(Surface kind, float u, float v, float px, bool markings) {
  switch (kind) {
    case Surface::Asphalt: return Asphalt(u, v, px, markings);
    case Surface::Kerb: return Kerb(u, v, px);
    case Surface::Grass: return Grass(u, v);
    case Surface::Dirt: return Dirt(u, v);
    case Surface::Concrete: return Concrete(u, v, px);
    case Surface::Brick: return Brick(u, v, px);
    case Surface::Metal: return Metal(u, v, px);
    case Surface::Wood: return Wood(u, v, px);
    case Surface::Crate: return Crate(u, v, px);
    case Surface::Tread: return Tread(u, v, px);
    case Surface::CarPaint: return CarPaint(u, v);
    case Surface::Carbon: return Carbon(u, v);
    case Surface::Glass: return Glass(u, v);
    case Surface::Chevron: return Chevron(u, v, px);
  }
  return Color::White();
}

constexpr int kSurfaceKinds = static_cast<int>(Surface::Chevron) + 1;

}  // namespace

std::shared_ptr<Texture2D> MakeSurfaceTexture(Surface kind, const SurfaceTextureOptions& options) {
  const int n = std::clamp(options.size, 4, 1024);
  auto texture = std::make_shared<Texture2D>(n, n);
  const float px = 1.0f / n;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Rows run top to bottom; v grows upwards as it does on a mesh.
      const float u = (x + 0.5f) * px, v = 1 - (y + 0.5f) * px;
      texture->SetPixel(x, y, Picture(kind, u, v, px, options.laneMarkings));
    }
  }
  texture->wrapMode = WrapMode::Repeat;
  texture->filterMode = FilterMode::Trilinear;
  texture->anisotropy = 8;
  texture->Apply();
  return texture;
}

std::shared_ptr<Texture2D> SurfaceTexture(Surface kind, bool laneMarkings) {
  // Made once for the life of the run, all kinds at once on as many threads: a level asks
  // for most of them while it is built, and one picture each on its own thread costs the
  // launch only as long as the slowest picture rather than the sum of them all.
  static std::array<std::shared_ptr<Texture2D>, kSurfaceKinds * 2> made;
  static std::once_flag once;
  std::call_once(once, [] {
    std::vector<std::thread> painters;
    painters.reserve(made.size());
    for (size_t i = 0; i < made.size(); ++i) {
      const auto slotKind = static_cast<Surface>(i / 2);
      const bool marked = i % 2 == 1;
      if (marked && slotKind != Surface::Asphalt) continue;  // only asphalt has a marked form
      painters.emplace_back([i, slotKind, marked] {
        SurfaceTextureOptions options;
        options.laneMarkings = marked;
        made[i] = MakeSurfaceTexture(slotKind, options);
        made[i]->name = "Surface " + std::to_string(i);
      });
    }
    for (std::thread& t : painters) t.join();
  });
  const int index = static_cast<int>(kind) * 2 + (laneMarkings && kind == Surface::Asphalt ? 1 : 0);
  if (index < 0 || index >= static_cast<int>(made.size())) return nullptr;
  return made[static_cast<size_t>(index)];
}

std::shared_ptr<Texture2D> CloudTexture() {
  static std::shared_ptr<Texture2D> clouds;
  if (clouds) return clouds;
  constexpr int n = 128;
  clouds = std::make_shared<Texture2D>(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
      // Coverage in alpha; the shader picks how much of it shows (the cover setting).
      const float c = Fbm(u, v, 4, 5, 131);
      const float shade = 0.82f + 0.18f * Fbm(u + 0.03f, v + 0.03f, 8, 3, 132);
      clouds->SetPixel(x, y, {shade, shade, shade * 1.02f, c});
    }
  }
  clouds->wrapMode = WrapMode::Repeat;
  clouds->filterMode = FilterMode::Trilinear;
  clouds->name = "Clouds";
  clouds->Apply();
  return clouds;
}

}  // namespace cc

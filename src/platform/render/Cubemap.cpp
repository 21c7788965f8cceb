/*
 * Builds and reads cube maps on the CPU and computes the procedural sky colour. Fill asks a colour
 * function for each texel's direction from TexelDirection, stores the answer as bytes and raises
 * the version; Sample runs the same face table backwards to find the texel for a direction. The
 * studio map is one such Fill, registered by name as a shared resource. SkyColor stands apart and
 * works from its arguments alone.
 */
#include "platform/render/Cubemap.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/Resources.h"

namespace cc {
namespace {
uint64_t NextCubemapId() {
  // Atomic, so maps created on different threads still get different ids; counting starts at 1.
  static std::atomic<uint64_t> counter{1};
  return counter++;
}
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
Color Mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}
}  // namespace

Cubemap::Cubemap(int faceSize) : size(std::max(faceSize, 1)), id(NextCubemapId()) {
  // A size below 1 has become 1 by now, so Sample's clamp to size - 1 stays valid. Texels start
  // opaque white.
  for (auto& f : faces) f.assign(static_cast<size_t>(size) * size * 4, 255);
}

Vec3 Cubemap::TexelDirection(int face, int x, int y, int n) {
  // GL's table (major axis, sc, tc): the texel at row y, column x has
  // sc = 2(x+0.5)/n - 1 and tc = 2(y+0.5)/n - 1 with row 0 as the first row uploaded.
  float sc = 2.0f * (x + 0.5f) / n - 1.0f, tc = 2.0f * (y + 0.5f) / n - 1.0f;
  Vec3 d;
  switch (face) {
    case 0: d = {1, -tc, -sc}; break;
    case 1: d = {-1, -tc, sc}; break;
    case 2: d = {sc, 1, tc}; break;
    case 3: d = {sc, -1, -tc}; break;
    case 4: d = {sc, -tc, 1}; break;
    default: d = {-sc, -tc, -1}; break;
  }
  return glm::normalize(d);
}

void Cubemap::Fill(const std::function<Color(const Vec3&)>& colourOf) {
  for (int f = 0; f < 6; ++f) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        Color c = colourOf(TexelDirection(f, x, y, size));
        uint8_t* p = &faces[f][(static_cast<size_t>(y) * size + x) * 4];
        p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b), p[3] = 255;
      }
    }
  }
  Apply();
}

// The largest component picks the face, and dividing by it projects the direction onto that face.
// Length therefore doesn't matter.
Color Cubemap::Sample(const Vec3& dir) const {
  Vec3 a = glm::abs(dir);
  int face;
  float sc, tc, ma;
  if (a.x >= a.y && a.x >= a.z) {
    face = dir.x > 0 ? 0 : 1, ma = a.x;
    sc = dir.x > 0 ? -dir.z : dir.z, tc = -dir.y;
  } else if (a.y >= a.z) {
    face = dir.y > 0 ? 2 : 3, ma = a.y;
    sc = dir.x, tc = dir.y > 0 ? dir.z : -dir.z;
  } else {
    face = dir.z > 0 ? 4 : 5, ma = a.z;
    sc = dir.z > 0 ? dir.x : -dir.x, tc = -dir.y;
  }
  // Only a zero vector gets here with ma at 0; leaving now avoids dividing by it.
  if (ma <= 0) return Color::Black();
  // At a face's edge sc / ma is 1, which gives column `size`, one past the end, hence the clamp.
  int x = std::clamp(static_cast<int>((sc / ma * 0.5f + 0.5f) * size), 0, size - 1);
  int y = std::clamp(static_cast<int>((tc / ma * 0.5f + 0.5f) * size), 0, size - 1);
  const uint8_t* p = &faces[face][(static_cast<size_t>(y) * size + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Color SkyColor(const SkySettings& sky, const Vec3& direction, const Vec3& sunForward) {
  float up = direction.y;
  const float down = std::clamp(-up / 0.6f, 0.0f, 1.0f);
  // With up = -0.3, down is 0.5, the smoothstep gives 0.5, and a groundBlend of 0.35 mixes in
  // 0.175 of the ground.
  Color c = up >= 0 ? Mix(sky.horizon, sky.zenith, std::pow(up, 0.6f))
                    : Mix(sky.horizon, sky.ground, down * down * (3 - 2 * down) * sky.groundBlend);
  if (sky.sunGlow > 0 && up > -0.05f) {
    float toSun = std::max(0.0f, glm::dot(direction, -sunForward));
    float glow = sky.sunGlow * (std::pow(toSun, 64.0f) + 0.25f * std::pow(toSun, 8.0f));
    // The sum may exceed 1 and is returned unclamped.
    c = {c.r + glow, c.g + glow * 0.95f, c.b + glow * 0.85f, 1};
  }
  return c;
}

std::shared_ptr<Cubemap> MakeStudioCubemap(int faceSize) {
  auto cube = std::make_shared<Cubemap>(faceSize);
  cube->name = "HDRStudioCubeMap";
  cube->Fill([](const Vec3& d) {
    // Walls fade from mid grey at eye height to near black at the floor; the ceiling is
    // bright, with two long soft boxes and a rim panel behind that give paint its stripes.
    Color floor{0.08f, 0.08f, 0.09f, 1}, wall{0.45f, 0.46f, 0.48f, 1}, ceiling{0.8f, 0.8f, 0.82f, 1};
    Color c = d.y < 0 ? Mix(wall, floor, std::min(1.0f, -d.y * 2.5f)) : Mix(wall, ceiling, std::sqrt(d.y));
    auto panel = [&](float cx, float cz, float hx, float hz) {
      if (d.y <= 0.2f) return 0.0f;
      float px = d.x / d.y, pz = d.z / d.y;  // point on the ceiling plane y = 1
      // Distance outside the panel's rectangle, zero inside it, so the panel is fully lit there
      // and fades smoothly past its edges.
      float ex = std::max(0.0f, std::fabs(px - cx) - hx), ez = std::max(0.0f, std::fabs(pz - cz) - hz);
      return std::exp(-(ex * ex + ez * ez) * 60.0f);
    };
    float lightAmount = panel(-0.6f, 0, 0.15f, 1.2f) + panel(0.6f, 0, 0.15f, 1.2f);
    // Peaks at d.y = 0.15 and only on the -z side.
    float rim = std::exp(-std::pow((d.y - 0.15f) * 12.0f, 2.0f)) * std::max(0.0f, -d.z);
    float add = std::min(1.0f, lightAmount + rim * 0.6f);
    return Color{c.r + add, c.g + add, c.b + add, 1};
  });
  return cube;
}

void RegisterRenderAssets() {
  // Checking first keeps repeat calls from building the map again.
  if (!Resources::FindAsset("HDRStudioCubeMap"))
    Resources::RegisterAsset("HDRStudioCubeMap", MakeStudioCubemap());
}

}  // namespace cc

#include "platform/render/MeshBuilders.h"

#include <algorithm>
#include <cmath>

namespace cc::MeshBuilders {
namespace {

// Appends a grid of quads spanning origin + u·[-1,1] + v·[-1,1]; u × v is the face's
// outward normal so the corner order (00, 10, 11), (00, 11, 01) is clockwise from outside.
// Seen from outside with v pointing up, u points left, so texture coordinates run along -u:
// a picture on the face reads the right way round.
void AddFace(Mesh& m, const Vec3& origin, const Vec3& u, const Vec3& v, int segU, int segV) {
  const Vec3 normal = glm::normalize(glm::cross(u, v));
  const auto base = static_cast<uint32_t>(m.vertices.size());
  for (int j = 0; j <= segV; ++j) {
    for (int i = 0; i <= segU; ++i) {
      float s = static_cast<float>(i) / segU, t = static_cast<float>(j) / segV;
      m.vertices.push_back(origin + u * (s * 2 - 1) + v * (t * 2 - 1));
      m.normals.push_back(normal);
      m.uv.emplace_back(1.0f - s, t);
    }
  }
  const auto row = static_cast<uint32_t>(segU + 1);
  for (int j = 0; j < segV; ++j) {
    for (int i = 0; i < segU; ++i) {
      uint32_t p00 = base + j * row + i, p10 = p00 + 1, p01 = p00 + row, p11 = p01 + 1;
      m.triangles.insert(m.triangles.end(), {p00, p10, p11, p00, p11, p01});
    }
  }
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const char* name) {
  m->name = name;
  m->RecalculateBounds();
  m->MarkDirty();
  return m;
}

}  // namespace

std::shared_ptr<Mesh> Box(const Vec3& size, const glm::ivec3& segments) {
  auto m = std::make_shared<Mesh>();
  const glm::ivec3 seg = glm::max(segments, glm::ivec3(1));
  const Vec3 h = size * 0.5f;
  const Vec3 x(h.x, 0, 0), y(0, h.y, 0), z(0, 0, h.z);
  AddFace(*m, x, -z, y, seg.z, seg.y);   // +x
  AddFace(*m, -x, z, y, seg.z, seg.y);   // -x
  AddFace(*m, y, -x, z, seg.x, seg.z);   // +y, pictures upright looking down with +z up
  AddFace(*m, -y, x, z, seg.x, seg.z);   // -y
  AddFace(*m, z, x, y, seg.x, seg.y);    // +z
  AddFace(*m, -z, -x, y, seg.x, seg.y);  // -z
  return Finish(m, "Box");
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  for (int r = 0; r <= rings; ++r) {
    float theta = kPi * r / rings;  // 0 at the top pole
    for (int s = 0; s <= segments; ++s) {
      float phi = 2 * kPi * s / segments;
      Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      m->vertices.push_back(n * radius);
      m->normals.push_back(n);
      m->uv.emplace_back(static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings);
    }
  }
  const auto row = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      uint32_t a = r * row + s, b = a + 1, d = a + row, c = d + 1;
      // Seen from outside, growing phi runs right and growing ring index runs down.
      if (r != 0) m->triangles.insert(m->triangles.end(), {a, b, c});
      if (r != rings - 1) m->triangles.insert(m->triangles.end(), {a, c, d});
    }
  }
  return Finish(m, "Sphere");
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(segments, 3);
  const float h = height * 0.5f;
  // Side.
  for (int j = 0; j <= 1; ++j) {
    for (int s = 0; s <= segments; ++s) {
      float phi = 2 * kPi * s / segments;
      Vec3 n(std::cos(phi), 0, std::sin(phi));
      m->vertices.push_back(n * radius + Vec3(0, j == 0 ? h : -h, 0));
      m->normals.push_back(n);
      m->uv.emplace_back(static_cast<float>(s) / segments, j == 0 ? 1.0f : 0.0f);
    }
  }
  const auto row = static_cast<uint32_t>(segments + 1);
  for (int s = 0; s < segments; ++s) {
    uint32_t a = s, b = s + 1, d = s + row, c = d + 1;
    m->triangles.insert(m->triangles.end(), {a, b, c, a, c, d});
  }
  // Caps, each a fan around its centre.
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap == 0 ? h : -h;
    const Vec3 n(0, cap == 0 ? 1.0f : -1.0f, 0);
    const auto centre = static_cast<uint32_t>(m->vertices.size());
    m->vertices.emplace_back(0, y, 0);
    m->normals.push_back(n);
    m->uv.emplace_back(0.5f, 0.5f);
    for (int s = 0; s <= segments; ++s) {
      float phi = 2 * kPi * s / segments;
      m->vertices.emplace_back(std::cos(phi) * radius, y, std::sin(phi) * radius);
      m->normals.push_back(n);
      m->uv.emplace_back(0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi));
    }
    for (int s = 0; s < segments; ++s) {
      uint32_t p = centre + 1 + s, q = p + 1;
      if (cap == 0)
        m->triangles.insert(m->triangles.end(), {centre, q, p});
      else
        m->triangles.insert(m->triangles.end(), {centre, p, q});
    }
  }
  return Finish(m, "Cylinder");
}

std::shared_ptr<Mesh> Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
  auto m = std::make_shared<Mesh>();
  majorSegments = std::max(majorSegments, 3);
  minorSegments = std::max(minorSegments, 3);
  for (int i = 0; i <= majorSegments; ++i) {
    float phi = 2 * kPi * i / majorSegments;
    Vec3 radial(std::cos(phi), std::sin(phi), 0);
    for (int j = 0; j <= minorSegments; ++j) {
      float theta = 2 * kPi * j / minorSegments;
      Vec3 n = radial * std::cos(theta) + Vec3(0, 0, std::sin(theta));
      m->vertices.push_back(radial * majorRadius + n * minorRadius);
      m->normals.push_back(n);
      m->uv.emplace_back(static_cast<float>(i) / majorSegments, static_cast<float>(j) / minorSegments);
    }
  }
  const auto row = static_cast<uint32_t>(minorSegments + 1);
  for (int i = 0; i < majorSegments; ++i) {
    for (int j = 0; j < minorSegments; ++j) {
      uint32_t a = i * row + j, b = a + 1, d = a + row, c = d + 1;
      m->triangles.insert(m->triangles.end(), {a, c, b, a, d, c});
    }
  }
  return Finish(m, "Torus");
}

std::shared_ptr<Mesh> Plane(float width, float depth, int segmentsX, int segmentsZ) {
  auto m = std::make_shared<Mesh>();
  segmentsX = std::max(segmentsX, 1);
  segmentsZ = std::max(segmentsZ, 1);
  // Same grid as a box's top face: u along -x, v along +z gives u × v = +y, and texture
  // coordinates that grow along +x and +z.
  AddFace(*m, Vec3(0), Vec3(-width * 0.5f, 0, 0), Vec3(0, 0, depth * 0.5f), segmentsX, segmentsZ);
  return Finish(m, "Plane");
}

std::shared_ptr<Mesh> Quad(float width, float height) {
  auto m = std::make_shared<Mesh>();
  AddFace(*m, Vec3(0), Vec3(-width * 0.5f, 0, 0), Vec3(0, height * 0.5f, 0), 1, 1);
  return Finish(m, "Quad");
}

}  // namespace cc::MeshBuilders


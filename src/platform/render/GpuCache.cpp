/*
 * Makes GL objects for meshes, textures, pictures, cube maps and render targets on first use and
 * keeps them in maps, by object id or, for pictures, by address. A lookup stamps its entry with
 * `frame` and uploads again only when the content is new to it, under the same GL name except for
 * render targets, which are made afresh. Sweep sets `frame` and from time to time frees entries
 * whose owner is gone or which lie idle. Uploads change GL's current bindings, so a caller binds
 * what it draws with after the lookups. All of it, the destructor included, needs a current GL
 * context.
 */
#include "platform/render/GpuCache.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/Image.h"
#include "platform/render/Cubemap.h"
#include "platform/render/Mesh.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Texture.h"

namespace cc::gl {
namespace {
// Entries unused this many frames are freed even while their CPU object lives (a mesh of
// an object switched off for good), and re-made if it comes back.
constexpr int64_t kIdleFrames = 600;

// The reset at the end also zeroes the capacities. If they survived, the next upload would write
// into a new buffer that has no storage yet.
void FreeMesh(GpuMesh& m) {
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.ibo) glDeleteBuffers(1, &m.ibo);
  m = GpuMesh();
}
}  // namespace

// Frees what `t` held before, then builds anew; on failure `t` is left empty. Afterwards
// framebuffer 0 is bound, whatever was bound before.
bool MakeTarget(GpuTarget& t, int width, int height, bool withDepth) {
  FreeTarget(t);
  t.width = width;
  t.height = height;
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  // The null pointer reserves storage without filling it, so the content is undefined until the
  // target is cleared or drawn to.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Only level 0 exists. GL's default minifying filter expects mipmaps and would leave the texture
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (withDepth) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  // Asks about the framebuffer bound at the moment, so it has to come before the unbinding.
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("Render target {}x{} is not usable (status 0x{:x})", width, height, status);
    FreeTarget(t);
    return false;
  }
  return true;
}

void FreeTarget(GpuTarget& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  t = GpuTarget();
}

// Texture names of 0, from entries whose upload was refused, do no harm: GL ignores them on
// deletion.
GpuCache::~GpuCache() {
  for (auto& [_, e] : meshes) FreeMesh(e.value);
  for (auto& [_, e] : textures) glDeleteTextures(1, &e.value.first);
  for (auto& [_, e] : pictures) glDeleteTextures(1, &e.value);
  for (auto& [_, e] : cubes) glDeleteTextures(1, &e.value.first);
  for (auto& [_, e] : targets) FreeTarget(e.value);
}

const GpuMesh* GpuCache::Mesh(const std::shared_ptr<cc::Mesh>& mesh) {
  if (!mesh) return nullptr;
  auto& e = meshes[mesh->Id()];
  e.lastUsed = frame;
  GpuMesh& g = e.value;
  // The version alone is not enough, since a fresh entry's version could happen to equal the
  // mesh's; a vertex array proves that this entry was looked at. A mesh found invalid returns null
  // here without being checked and logged again.
  if (g.version == mesh->Version() && g.vao) return g.valid ? &g : nullptr;
  e.owner = mesh;
  g.version = mesh->Version();
  std::string problem;
  // A mesh with no triangles counts as invalid too, but leaves `problem` empty and so is skipped
  // silently.
  g.valid = mesh->Validate(&problem) && !mesh->triangles.empty();
  if (!g.valid) {
    if (!problem.empty()) Log::Error("Mesh not drawn: {}", problem);
    if (!g.vao) glGenVertexArrays(1, &g.vao);  // remembers this version as looked at
    return nullptr;
  }
  const size_t n = mesh->vertices.size();
  // `scratch` is kept between calls, so its memory is reused from mesh to mesh.
  scratch.resize(n);
  const bool hasNormals = !mesh->normals.empty(), hasUv = !mesh->uv.empty(), hasColors = !mesh->colors.empty();
  for (size_t i = 0; i < n; ++i) {
    Vertex& v = scratch[i];
    const Vec3& p = mesh->vertices[i];
    v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
    Vec3 nn = hasNormals ? mesh->normals[i] : Vec3(0, 1, 0);
    v.normal[0] = nn.x, v.normal[1] = nn.y, v.normal[2] = nn.z;
    Vec2 t = hasUv ? mesh->uv[i] : Vec2(0);
    v.uv[0] = t.x, v.uv[1] = t.y;
    Color c = hasColors ? mesh->colors[i] : Color::White();
    // Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128, and 1.0 becomes 255.5, cut to
    // 255. The clamp keeps brighter colours from overflowing the byte.
    auto byte = [](float f) { return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    v.color[0] = byte(c.r), v.color[1] = byte(c.g), v.color[2] = byte(c.b), v.color[3] = byte(c.a);
  }
  if (!g.vao) glGenVertexArrays(1, &g.vao);
  // Has to be bound before the index buffer, because a vertex array records which index buffer is
  // bound while it is current.
  glBindVertexArray(g.vao);
  if (!g.vbo) {
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  // The buffer only grows. After 100 vertices, an update with 60 overwrites the front and the
  // capacity stays 100; one with 120 allocates again.
  if (n > g.vertexCapacity) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Vertex)), scratch.data(), GL_DYNAMIC_DRAW);
    g.vertexCapacity = n;
  } else {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(n * sizeof(Vertex)), scratch.data());
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  const size_t ni = mesh->triangles.size();
  if (ni > g.indexCapacity) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ni * sizeof(uint32_t)), mesh->triangles.data(),
                 GL_DYNAMIC_DRAW);
    g.indexCapacity = ni;
  } else {
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ni * sizeof(uint32_t)), mesh->triangles.data());
  }
  // The current count, which can be smaller than the capacity; old indices behind it stay in the
  // buffer but are not to be drawn.
  g.indexCount = static_cast<GLsizei>(ni);
  // Runs the mesh's builder laid out are used as they are, unless they no longer fit the
  // index list (edited since): a run past its end would read outside the buffer.
  const bool runsFit =
      std::all_of(mesh->runs.begin(), mesh->runs.end(), [&](const MeshChunk& run) { return RunFitsIndices(run, ni); });
  // The emptiness test is needed besides `runsFit`, since all_of is true for an empty list.
  if (!mesh->runs.empty() && runsFit)
    g.chunks = mesh->runs;
  else
    PlanMeshChunks(mesh->vertices, mesh->triangles, mesh->bounds, g.chunks);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  // Records the buffer now bound to GL_ARRAY_BUFFER along with the layout. Slots 0 to 3 have to
  // agree with the locations in kMeshVertex.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  // GL_TRUE scales the bytes 0..255 to 0..1 for the shader; otherwise white would arrive as 255.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  // Unbound so that a later index buffer binding does not end up in this mesh's vertex array.
  glBindVertexArray(0);
  return &g;
}

// With name 0 a new texture is made, otherwise the given one is refilled; either way it stays
// bound, which ApplyAnisotropy relies on. `rgba` has to hold width * height * 4 bytes, which the
// callers check first.
GLuint GpuCache::UploadTexture2D(GLuint name, const uint8_t* rgba, int width, int height, bool mipmaps,
                                 bool nearest, bool repeat) {
  if (!name) glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // GL's first row is the bottom one; our pictures list rows from the top.
  const size_t row = static_cast<size_t>(width) * 4;
  flipped.resize(row * height);
  // With height 3, rows 0, 1, 2 are filled from rows 2, 1, 0.
  for (int y = 0; y < height; ++y) std::memcpy(&flipped[row * y], rgba + row * (height - 1 - y), row);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  nearest ? GL_NEAREST : mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return name;
}

// Works on the texture bound to GL_TEXTURE_2D and returns the sample count in force.
// `maxAnisotropy` is negative until the driver has been asked, 0 when the feature is off, and
// otherwise the driver's limit.
int GpuCache::ApplyAnisotropy(int wanted) {
  if (maxAnisotropy < 0) {
    // Set before the checks, so each path that finds no support leaves 0 and the question is not
    // asked again.
    maxAnisotropy = 0;
    // A software rasteriser filters every anisotropic sample on the CPU: on textured ground
    // that turns a 60 fps level into a few frames a second, so it draws trilinear only.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString can return null, and a string_view must not be built from a null pointer.
    const std::string_view name = renderer ? renderer : "";
    const bool software = name.find("llvmpipe") != std::string_view::npos ||
                          name.find("softpipe") != std::string_view::npos ||
                          name.find("SwiftShader") != std::string_view::npos;
    if (software) {
      Log::Info("Anisotropic filtering off on the software rasteriser ({})", name);
    } else if (epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
               epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
      GLfloat most = 0;
      glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
      maxAnisotropy = std::max(most, 1.0f);
    }
  }
  if (maxAnisotropy <= 0) return 1;
  // Asked for 16 with a quality limit of 8 and a driver limit of 4, this gives 4; a request of 0
  // gives 1.
  const int samples = std::clamp(std::min(wanted, QualitySettings::MaxAnisotropy()), 1, static_cast<int>(maxAnisotropy));
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<float>(samples));
  return samples;
}

// Returns 0 when there is nothing to draw with: no texture, an unusable render target, another
// kind of texture, or a pixel count that does not match the size.
GLuint GpuCache::Texture(const std::shared_ptr<cc::Texture>& texture) {
  if (!texture) return 0;
  if (auto rt = std::dynamic_pointer_cast<RenderTexture>(texture)) {
    const GpuTarget* t = Target(rt);
    return t ? t->color : 0;
  }
  auto tex = std::dynamic_pointer_cast<Texture2D>(texture);
  if (!tex) return 0;
  auto& e = textures[tex->Id()];
  e.lastUsed = frame;
  const bool anisotropic = tex->filterMode == FilterMode::Trilinear && tex->anisotropy > 1;
  if (e.value.first && e.value.second == tex->Version()) {
    // The quality level can change under a texture already made.
    if (anisotropic && e.value.anisotropy != std::min(tex->anisotropy, QualitySettings::MaxAnisotropy())) {
      glBindTexture(GL_TEXTURE_2D, e.value.first);
      ApplyAnisotropy(tex->anisotropy);
      // Stores the wish capped by quality, not the count ApplyAnisotropy returns. With a driver
      // limit of 4 and a wish of 8, storing 4 would make the test above differ on each lookup.
      e.value.anisotropy = std::min(tex->anisotropy, QualitySettings::MaxAnisotropy());
    }
    return e.value.first;
  }
  e.owner = tex;
  if (tex->pixels.size() != static_cast<size_t>(tex->width()) * tex->height() * 4) {
    Log::Error("Texture '{}' has {} bytes for {}x{} pixels; not drawn", tex->name, tex->pixels.size(), tex->width(),
               tex->height());
    return 0;
  }
  e.value.first = UploadTexture2D(e.value.first, tex->pixels.data(), tex->width(), tex->height(),
                                  tex->filterMode == FilterMode::Trilinear, tex->filterMode == FilterMode::Point,
                                  tex->wrapMode == WrapMode::Repeat);
  if (anisotropic) {
    ApplyAnisotropy(tex->anisotropy);  // the texture is still bound from the upload
    e.value.anisotropy = std::min(tex->anisotropy, QualitySettings::MaxAnisotropy());
  }
  // Noted only after the upload, so a refused texture is not taken for an up-to-date one.
  e.value.second = tex->Version();
  return e.value.first;
}

// Pictures are compared by identity, not by version: as long as the same object lives, its pixels
// are taken as unchanged and are not uploaded again.
GLuint GpuCache::Picture(const std::shared_ptr<const cc::Image>& picture) {
  if (!picture || picture->width <= 0 || picture->height <= 0) return 0;
  if (picture->rgba.size() != static_cast<size_t>(picture->width) * picture->height * 4) return 0;
  auto& e = pictures[picture.get()];
  e.lastUsed = frame;
  // The same address can come back for a new picture once the old one is freed: the weak
  // owner tells the two apart.
  auto owner = e.owner.lock();
  if (e.value && owner.get() == static_cast<const void*>(picture.get())) return e.value;
  e.owner = picture;
  e.value = UploadTexture2D(e.value, picture->rgba.data(), picture->width, picture->height, true, false, false);
  return e.value;
}

GLuint GpuCache::Cube(const std::shared_ptr<cc::Cubemap>& cube) {
  if (!cube) return 0;
  auto& e = cubes[cube->Id()];
  e.lastUsed = frame;
  if (e.value.first && e.value.second == cube->Version()) return e.value.first;
  e.owner = cube;
  if (!e.value.first) glGenTextures(1, &e.value.first);
  glBindTexture(GL_TEXTURE_CUBE_MAP, e.value.first);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const int n = cube->faceSize();
  // The six face targets are consecutive numbers in the order +X, -X, +Y, -Y, +Z, -Z, so `faces`
  // has to follow it. Unlike 2D pictures, the rows are not flipped.
  for (int f = 0; f < 6; ++f)
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 cube->faces[f].data());
  // Only valid once all six faces are in place with equal sizes, hence after the loop.
  glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  e.value.second = cube->Version();
  return e.value.first;
}

// The pointer leads into the cache's own entry, so it should not be kept past the frame: a new
// version refills the entry and Sweep can remove it.
const GpuTarget* GpuCache::Target(const std::shared_ptr<RenderTexture>& target) {
  if (!target) return nullptr;
  auto& e = targets[target->Id()];
  e.lastUsed = frame;
  GpuTarget& t = e.value;
  if (t.fbo && t.version == target->Version()) return &t;
  e.owner = target;
  if (!MakeTarget(t, target->width(), target->height(), target->depth() > 0)) {
    t.version = target->Version();
    return nullptr;
  }
  t.version = target->Version();
  return &t;
}

// Lookups stamp entries with the number given here, so it has to run each frame even though it
// frees only on multiples of 60. An entry last used in frame 100 passes the limit after frame 700
// and goes in frame 720.
void GpuCache::Sweep(int64_t now) {
  frame = now;
  if (now % 60 != 0) return;
  auto stale = [&](auto& e) { return e.owner.expired() || now - e.lastUsed > kIdleFrames; };
  for (auto it = meshes.begin(); it != meshes.end();)
    if (stale(it->second)) {
      FreeMesh(it->second.value);
      // erase returns the next entry; stepping on from the removed one would be undefined.
      it = meshes.erase(it);
    } else {
      ++it;
    }
  // Fits the maps whose value keeps the GL name in `first`; pictures store the bare name and so
  // have their own loop.
  auto sweepNames = [&](auto& map) {
    for (auto it = map.begin(); it != map.end();)
      if (stale(it->second)) {
        glDeleteTextures(1, &it->second.value.first);
        it = map.erase(it);
      } else {
        ++it;
      }
  };
  sweepNames(textures);
  sweepNames(cubes);
  for (auto it = pictures.begin(); it != pictures.end();)
    if (stale(it->second)) {
      glDeleteTextures(1, &it->second.value);
      it = pictures.erase(it);
    } else {
      ++it;
    }
  for (auto it = targets.begin(); it != targets.end();)
    if (stale(it->second)) {
      // Also deletes the colour texture that Texture() hands out for a render texture, so such a
      // name has to be looked up again each frame.
      FreeTarget(it->second.value);
      it = targets.erase(it);
    } else {
      ++it;
    }
}

}  // namespace cc::gl

#pragma once
// Internal to the GL backend: GPU copies of meshes, textures, cubemaps and render targets,
// made on first use and refreshed when the CPU object's version changes. Entries whose
// CPU object is gone, or that went unused for a while, are freed by Sweep().
#include "platform/render/GlDriver.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/MeshChunks.h"

namespace cc {
class Mesh;
class Texture;
class Texture2D;
class RenderTexture;
class Cubemap;
struct Image;
}  // namespace cc

namespace cc::gl {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  /// Runs of triangles that can be culled one by one; empty draws the mesh whole.
  std::vector<MeshChunk> chunks;
  size_t vertexCapacity = 0, indexCapacity = 0;
  uint64_t version = 0;
  bool valid = false;
};

struct GpuTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  uint64_t version = 0;
};

class GpuCache {
 public:
  GpuCache() = default;
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  /// The mesh's buffers, uploaded if changed; null when it has nothing to draw.
  const GpuMesh* Mesh(const std::shared_ptr<cc::Mesh>& mesh);
  /// A texture name for any texture kind (render targets give their colour buffer);
  /// 0 when it cannot be made.
  GLuint Texture(const std::shared_ptr<cc::Texture>& texture);
  GLuint Picture(const std::shared_ptr<const cc::Image>& picture);
  GLuint Cube(const std::shared_ptr<cc::Cubemap>& cube);
  /// The framebuffer of a render texture, (re)made at its size.
  const GpuTarget* Target(const std::shared_ptr<cc::RenderTexture>& target);

  /// Frees what is no longer used. Call once per frame.
  void Sweep(int64_t frame);

 private:
  template <class T>
  struct Entry {
    std::weak_ptr<const void> owner;
    T value;
    int64_t lastUsed = 0;
  };
  struct TextureName {
    GLuint first = 0;       ///< the GL name
    uint64_t second = 0;    ///< the version uploaded
    int anisotropy = 1;     ///< the anisotropy last set on it
  };
  GLuint UploadTexture2D(GLuint name, const uint8_t* rgba, int width, int height, bool mipmaps,
                         bool nearest, bool repeat);
  /// Sets `wanted` samples (capped by the GL and the quality level) on the bound texture.
  int ApplyAnisotropy(int wanted);

  std::unordered_map<uint64_t, Entry<GpuMesh>> meshes;
  std::unordered_map<uint64_t, Entry<TextureName>> textures;
  std::unordered_map<const void*, Entry<GLuint>> pictures;
  std::unordered_map<uint64_t, Entry<std::pair<GLuint, uint64_t>>> cubes;
  std::unordered_map<uint64_t, Entry<GpuTarget>> targets;
  int64_t frame = 0;
  float maxAnisotropy = -1;  ///< what the GL allows; 0 without the extension, -1 not asked yet
  struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
  };
  std::vector<Vertex> scratch;
  std::vector<uint8_t> flipped;
};

/// Makes (or re-makes) a colour + depth framebuffer of the given size.
[[nodiscard]] bool MakeTarget(GpuTarget& target, int width, int height, bool withDepth);
void FreeTarget(GpuTarget& target);

}  // namespace cc::gl

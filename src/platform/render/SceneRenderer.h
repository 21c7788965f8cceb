#pragma once
// Internal to the GL backend: draws what one camera sees — sky, shadow map of the sun,
// opaque meshes front to back, transparent ones back to front, particles and the radial
// blur — into a framebuffer.
#include "platform/render/GlDriver.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math/Math.h"
#include "platform/math/Bounds.h"
#include "platform/core/Object.h"
#include "platform/render/Cubemap.h"
#include "platform/render/DrawDistance.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GpuCache.h"
#include "platform/render/ShadowCascades.h"

namespace cc {
class Camera;
class Renderer;
class Material;
}  // namespace cc

namespace cc::gl {

struct FrameStats {
  int drawCalls = 0;
  int shadowCasters = 0;
  /// Shadow-map passes skipped because nothing but flat ground would have cast.
  int shadowPassesSkipped = 0;
  int shadowPasses = 0;
  /// Shadow maps drawn, and wide maps of an earlier frame used again instead.
  int shadowMapsDrawn = 0;
  int shadowMapsReused = 0;
  /// Times a pass went to the rasteriser in pieces before its end.
  int handOvers = 0;
  int particles = 0;
  /// Triangles sent to the rasteriser by the cameras' passes and by the shadow maps.
  int64_t triangles = 0;
  int64_t shadowTriangles = 0;
};

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  [[nodiscard]] bool Init(bool gles);
  /// Draws `camera` into `fbo`, which is `targetWidth` × `targetHeight` pixels; the camera's
  /// rectangle picks the part it covers.
  void RenderCamera(Camera& camera, GLuint fbo, int targetWidth, int targetHeight, GpuCache& cache);
  const FrameStats& Stats() const { return stats; }
  /// Starts a new frame's figures (and the frame count the kept shadow map ages by).
  void ResetStats() {
    stats = FrameStats();
    ++frameCount;
  }

 private:
  struct DrawItem {
    const GpuMesh* mesh;
    Material* material;
    Mat4 model;
    Bounds box;
    float distance;
    bool receiveShadows;
    /// The renderer's draw band (both 0 for none), tested per run for meshes in runs.
    float drawFrom, drawTo;
    /// Set on the camera's own copy: runs lost in fog or too small to show are left out.
    bool viewCuts;
    bool cutInFog;
  };
  struct LitLocations {
    GLint model, normalMatrix, viewProj, texST, color, specColor, emission, gloss, metallic, texture, cameraPos,
        sunDir, sunColor, ambientSky, ambientGround, pointCount, shadowMap, shadowOffset, shadowParams, envMap,
        envIntensity, fog, fogColor, worldTile, specPower;
    GLint shadowMatrix[2];
    GLint pointPosRange[4], pointColor[4];
  };
  /// The lit shader compiled with one set of features.
  struct LitVariant {
    Program program;
    LitLocations loc{};
  };
  struct UnlitLocations {
    GLint model, normalMatrix, viewProj, texST, color, emission, texture, cameraPos, fog, fogColor, worldTile;
  };

  /// Draws the sun's shadow maps for `camera` as `plan` lays them out; false when the view
  /// gets no shadows (none allowed, no sun, or nothing standing that could cast).
  bool RenderShadowMap(Camera& camera, float aspect, ShadowCascadePlan& plan);
  /// Draws the mesh of `item` with the bound program, leaving out its runs of triangles
  /// outside `frustum` or its draw band, and for the camera's items those the view cannot
  /// show; returns the draw calls made.
  int DrawMesh(const DrawItem& item, const ClipFrustum& frustum);
  /// The gathered view's cuts as they apply to `item` (no fog cut for what opts out).
  DrawDistanceView CutViewFor(const DrawItem& item) const;
  /// (Re)makes the layered shadow map texture and one framebuffer per layer.
  bool MakeShadowMaps(int size, int layers);
  void DrawSky(Camera& camera, const Mat4& viewProj, GpuCache& cache);
  /// `fog` is (start, end, on) in metres from the camera, as the meshes use it.
  void DrawParticles(Camera& camera, const Mat4& viewProj, const Vec4& fog, const Vec3& fogColor);
  void ApplyBlur(Camera& camera, GLuint fbo, int targetWidth, int targetHeight, const Vec4& viewport);
  void DrawSpeedLines(Camera& camera, int targetWidth, int targetHeight, const Vec4& viewport);
  GLuint EnvironmentCube(GpuCache& cache);
  /// Gathers what `camera` draws and what casts its shadows, for a view `viewHeight`
  /// pixels high, choosing each object's detail level and leaving out what cannot show.
  void CollectDrawItems(Camera& camera, const Mat4& viewProj, GpuCache& cache, int viewHeight);

  /// The lit shader with `shadows` (0 none, 1 hard, 2 soft) and the other features; built
  /// the first time it is needed. Null if it does not compile.
  LitVariant* Lit(int shadows, bool pointLights, bool environment, bool fog);

  bool gles = false;
  Program unlit, depth, sky, blur, particle, speedLines;
  bool speedLinesBuilt = false;
  std::unordered_map<int, std::unique_ptr<LitVariant>> litVariants;
  UnlitLocations unlitLoc{};
  GLuint emptyVao = 0;
  GLuint whiteTexture = 0, dummyShadow = 0, dummyCube = 0;
  GLuint particleTextures[3] = {0, 0, 0};
  GLuint particleVao = 0, particleVbo = 0;
  size_t particleCapacity = 0;
  GLuint shadowFbo[ShadowCascadePlan::kMaxCascades] = {0, 0};
  GLuint shadowTexture = 0;
  int shadowSize = 0, shadowLayers = 0;
  /// What the shadow texture's last layer holds while it is a wide map that a later frame
  /// may use again: the fit, the view it was drawn for and the frame it was drawn in.
  ShadowCascade keptWide;
  Ref<Camera> keptWideCamera;
  int64_t keptWideFrame = 0;
  bool keptWideValid = false;
  int64_t frameCount = 0;
  GpuTarget blurTarget;
  std::shared_ptr<Cubemap> skyCube;
  SkySettings skyCubeSettings;
  Vec3 skyCubeSun{0, 0, 0};

  std::vector<DrawItem> opaque, transparent, casters;
  /// The view the items were gathered for.
  DrawDistanceView cutView;
  struct ParticleVertex {
    float position[3];
    float uv[2];
    uint8_t color[4];
  };
  std::vector<ParticleVertex> particleScratch;
  std::vector<uint32_t> particleOrder;
  FrameStats stats;
};

}  // namespace cc::gl

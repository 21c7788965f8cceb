/*
 * Draws one camera's view into a framebuffer with OpenGL. Init must succeed first; after that
 * RenderCamera runs the whole path: it collects the visible objects and shadow casters, fills the
 * shadow maps, then draws opaque objects, sky, blended objects, particles, blur and speed lines in
 * that order. The passes share the item lists, the cut view, the statistics and GL's own global
 * state, so each one sets what it needs and puts back what a later one relies on. The widest
 * shadow map can outlive a frame and be used again.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/DrawnPoses.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawDistance.h"
#include "platform/render/GlShaders.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PassSchedule.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RadialBlur.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShadowCascades.h"
#include "platform/render/SpeedLines.h"
#include "platform/render/SurfaceTextures.h"
#include "platform/core/Time.h"
#include "platform/render/Texture.h"

namespace cc::gl {
namespace {

// Texture units, fixed so samplers of different types never share one.
constexpr int kUnitMain = 0, kUnitShadow = 1, kUnitEnv = 2;
// Casters this far behind the shadowed region (towards the sun) still cast into it.
constexpr float kShadowCasterReach = 120.0f;
// The opaque pass of a view this big goes to the rasteriser in this many pieces, so it
// draws the first while the game's thread sets up the rest. Measured on level 16 at
// 1280×720: two to six pieces all paid, three the most; beyond that hand-overs cost more.
constexpr int kOpaquePieces = 3, kSplitPassPixels = 640 * 360;
// Triangle indices below which a pass is set up quickly enough that a hand-over would cost
// more than it overlaps.
constexpr uint64_t kSplitPassIndices = 75000;
// A caster no thicker than this whose faces are level is ground: it can shade only what
// lies under it, and nothing does, so alone it is not worth a shadow pass.
constexpr float kFlatGroundThickness = 0.05f;

void SetColor(GLint loc, const Color& c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }
Vec3 Rgb(const Color& c, float scale = 1) { return Vec3(c.r, c.g, c.b) * scale; }

GLuint MakeTexture(int w, int h, const std::vector<uint8_t>& rgba) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps, so without this
  // line the texture would be incomplete and could not be sampled properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

// The three particle looks, drawn in code: a soft blob, a hot spark core and a splinter.
std::vector<uint8_t> ParticlePicture(ParticleShape shape, int n) {
  // Every byte starts at 255, so the picture is plain white and the loop below has only the alpha
  // channel to write.
  std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4, 255);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Samples at pixel centres, mapped to -1..1. With n = 32 the first column is at -0.96875 and
      // the last at +0.96875, so the picture is symmetric about the middle.
      float u = (x + 0.5f) / n * 2 - 1, v = (y + 0.5f) / n * 2 - 1;
      float r = std::sqrt(u * u + v * v), a = 0;
      switch (shape) {
        // A smooth step from the centre to the rim: r = 0 gives 1, r = 0.5 gives 0.5 and r = 1 or
        // more gives 0, with no visible edge at either end.
        case ParticleShape::SoftDot: a = std::clamp(1 - r, 0.0f, 1.0f); a = a * a * (3 - 2 * a); break;
        // The 1.2 makes a solid core: alpha stays 1 out to r = 1/6, is about 0.46 at r = 0.5 and
        // reaches 0 at r = 1.
        case ParticleShape::Spark: a = std::clamp(1.2f - r * 1.2f, 0.0f, 1.0f); a = std::pow(a, 1.5f); break;
        case ParticleShape::Shard: {
          // A thin irregular triangle pointing up.
          float half = (1 - (v + 1) * 0.5f) * 0.7f;
          // The half width shrinks from 0.665 near the bottom to 0.035 near the top, and the v *
          // 0.15 term leans the shape sideways. The limits on v keep a clear margin above and
          // below.
          a = (v > -0.9f && v < 0.9f && std::fabs(u + v * 0.15f) < half) ? 1.0f : 0.0f;
          break;
        }
      }
      px[(static_cast<size_t>(y) * n + x) * 4 + 3] = static_cast<uint8_t>(a * 255 + 0.5f);
    }
  }
  return px;
}

}  // namespace

// The GL context that owns these names must still be current here. Names that are still 0 are
// skipped, so a renderer whose Init stopped early can be destroyed as well.
SceneRenderer::~SceneRenderer() {
  if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
  GLuint textures[] = {whiteTexture, dummyShadow, dummyCube, particleTextures[0], particleTextures[1],
                       particleTextures[2], shadowTexture};
  for (GLuint t : textures)
    if (t) glDeleteTextures(1, &t);
  if (particleVao) glDeleteVertexArrays(1, &particleVao);
  if (particleVbo) glDeleteBuffers(1, &particleVbo);
  for (GLuint f : shadowFbo)
    if (f) glDeleteFramebuffers(1, &f);
  FreeTarget(blurTarget);
}

bool SceneRenderer::Init(bool useGles) {
  // Stored before anything is built, because Lit and the late build of the speed lines read the
  // member and not the argument.
  gles = useGles;
  using namespace shaders;
  if (!unlit.Build("unlit", kMeshVertex, kUnlitFragment, gles) || !depth.Build("depth", kDepthVertex, kDepthFragment, gles) ||
      !sky.Build("sky", kFullscreenVertex, kSkyFragment, gles) ||
      !blur.Build("blur", kFullscreenVertex, kBlurFragment, gles) ||
      !particle.Build("particle", kParticleVertex, kParticleFragment, gles))
    return false;
  // The plainest and the richest lit shaders are built now: a fault shows at start, and
  // the common high-quality look costs no hitch on the first frame.
  // Fog is on by default, so the common variants have it.
  if (!Lit(0, false, false, true) || !Lit(2, false, true, true)) return false;
  Program& u = unlit;
  // The values are assigned by position, so their order has to match the order of the fields in
  // the location struct.
  unlitLoc = {u.Uniform("uModel"), u.Uniform("uNormalMatrix"), u.Uniform("uViewProj"), u.Uniform("uTexST"),
              u.Uniform("uColor"), u.Uniform("uEmission"), u.Uniform("uTexture"), u.Uniform("uCameraPos"),
              u.Uniform("uFog"), u.Uniform("uFogColor"), u.Uniform("uWorldTile")};

  // The full-screen passes take no vertex attributes, but a core profile still wants a vertex
  // array bound for a draw. This one stays empty for them.
  glGenVertexArrays(1, &emptyVao);
  // Bound wherever a material has no texture, or its texture gives no GL name, so the shaders need
  // no untextured form.
  whiteTexture = MakeTexture(1, 1, {255, 255, 255, 255});
  // A 1×1 depth texture that reads as "lit" keeps the shadow sampler valid when unused.
  glGenTextures(1, &dummyShadow);
  glBindTexture(GL_TEXTURE_2D_ARRAY, dummyShadow);
  // All bits set is depth 1.0, the far end of the range. With the LEQUAL comparison below, every
  // reference depth up to 1 passes.
  const uint32_t farDepth = 0xffffffffu;
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_DEPTH_COMPONENT24, 1, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &farDepth);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenTextures(1, &dummyCube);
  glBindTexture(GL_TEXTURE_CUBE_MAP, dummyCube);
  const uint8_t black[4] = {0, 0, 0, 255};
  // A cube map is complete only when all six faces have the same size and format, so each gets its
  // own black pixel.
  for (int f = 0; f < 6; ++f)
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, black);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // The order matters: DrawParticles picks a texture with the numeric value of the shape, so entry
  // i must be the picture of the shape whose value is i.
  const ParticleShape shapes[3] = {ParticleShape::SoftDot, ParticleShape::Spark, ParticleShape::Shard};
  for (int i = 0; i < 3; ++i) particleTextures[i] = MakeTexture(32, 32, ParticlePicture(shapes[i], 32));

  glGenVertexArrays(1, &particleVao);
  glGenBuffers(1, &particleVbo);
  glBindVertexArray(particleVao);
  // Each attribute pointer below records the buffer bound at that moment. The array buffer binding
  // itself is not part of the vertex array, which is why DrawParticles binds this buffer again
  // before uploading.
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  const auto stride = static_cast<GLsizei>(sizeof(ParticleVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, uv)));
  glEnableVertexAttribArray(2);
  // GL_TRUE scales the colour bytes from 0..255 to 0..1 on their way into the shader, which keeps
  // a vertex colour to four bytes.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
  glBindVertexArray(0);
  return true;
}

// Returns the lit program for one combination of features, building it on first use and finding it
// by key afterwards. Null means that this combination failed to build, and callers must skip the
// object.
SceneRenderer::LitVariant* SceneRenderer::Lit(int shadows, bool pointLights, bool environment, bool fog) {
  // Packs the choices into separate bits: soft shadows with environment and fog are 2 + 8 + 16 =
  // 26. The shadow kind owns the two lowest bits, so a value of 4 or more would collide with the
  // point light bit.
  const int key = shadows | (pointLights ? 4 : 0) | (environment ? 8 : 0) | (fog ? 16 : 0);
  auto it = litVariants.find(key);
  if (it != litVariants.end()) return it->second.get();
  auto v = std::make_unique<LitVariant>();
  const std::string defines = "#define SHADOWS " + std::to_string(shadows) + "\n#define POINT_LIGHTS " +
                              std::to_string(pointLights ? 1 : 0) + "\n#define ENVIRONMENT " +
                              std::to_string(environment ? 1 : 0) + "\n#define FOG " + std::to_string(fog ? 1 : 0) + "\n";
  LitVariant* raw = nullptr;
  if (v->program.Build("lit " + std::to_string(key), shaders::kMeshVertex, shaders::kLitFragment, gles, defines)) {
    Program& p = v->program;
    LitLocations& L = v->loc;
    L.model = p.Uniform("uModel"), L.normalMatrix = p.Uniform("uNormalMatrix"), L.viewProj = p.Uniform("uViewProj");
    L.texST = p.Uniform("uTexST"), L.color = p.Uniform("uColor"), L.specColor = p.Uniform("uSpecColor");
    L.emission = p.Uniform("uEmission"), L.gloss = p.Uniform("uGloss"), L.metallic = p.Uniform("uMetallic");
    L.specPower = p.Uniform("uSpecPower");
    L.texture = p.Uniform("uTexture"), L.cameraPos = p.Uniform("uCameraPos"), L.sunDir = p.Uniform("uSunDir");
    L.sunColor = p.Uniform("uSunColor"), L.ambientSky = p.Uniform("uAmbientSky");
    L.ambientGround = p.Uniform("uAmbientGround"), L.pointCount = p.Uniform("uPointCount");
    L.shadowMap = p.Uniform("uShadowMap"), L.shadowMatrix[0] = p.Uniform("uShadowMatrix[0]");
    L.shadowMatrix[1] = p.Uniform("uShadowMatrix[1]"), L.shadowOffset = p.Uniform("uShadowOffset");
    L.shadowParams = p.Uniform("uShadowParams"), L.envMap = p.Uniform("uEnvMap");
    L.envIntensity = p.Uniform("uEnvIntensity"), L.fog = p.Uniform("uFog"), L.fogColor = p.Uniform("uFogColor");
    L.worldTile = p.Uniform("uWorldTile");
    // Array elements are looked up one by one: their locations need not be consecutive.
    for (int i = 0; i < 4; ++i) {
      L.pointPosRange[i] = p.Uniform(("uPointPosRange[" + std::to_string(i) + "]").c_str());
      L.pointColor[i] = p.Uniform(("uPointColor[" + std::to_string(i) + "]").c_str());
    }
    // Taken before the pointer is moved into the map below. The variant itself stays where it is
    // on the heap, so this address remains good when the map grows.
    raw = v.get();
  }
  // A failed build is remembered as null so it is reported once, not every frame.
  litVariants.emplace(key, raw ? std::move(v) : nullptr);
  return raw;
}

// Rebuilds the three lists for one camera. A renderer passes cheap tests first (active, layer,
// mesh, material, distance band), then may become a caster, and only then is tested against the
// camera's view. The items hold raw mesh and material pointers, so the lists belong to the current
// view and are not to be kept.
void SceneRenderer::CollectDrawItems(Camera& camera, const Mat4& viewProj, GpuCache& cache, int viewHeight) {
  opaque.clear();
  transparent.clear();
  casters.clear();
  const ClipFrustum frustum(viewProj);
  const Vec3 eye = camera.transform().position();
  const RenderSettings& rs = RenderSettings::Current();
  // Starts again from the defaults, so fog or perspective values from the previous camera cannot
  // leak into this view when the conditions below do not hold.
  cutView = DrawDistanceView();
  cutView.eye = eye;
  if (rs.fog && camera.renderFog) cutView.fogEnd = rs.FogRange(camera.farClipPlane).y;
  // The scale is how many pixels one metre covers at a distance of one metre. A view 720 pixels
  // high with a 60 degree field of view gives about 624, so a one metre object 100 metres away
  // covers about 6 pixels.
  if (!camera.orthographic && viewHeight > 0)
    cutView.pixelsPerMetre = static_cast<float>(viewHeight) / (2 * std::tan(0.5f * camera.fieldOfView * kDeg2Rad));
  // Only the main camera keeps each object's detail level from frame to frame: a second
  // view (a minimap from above) would otherwise drag it to its own distances and back.
  const bool keepDetail = &camera == Camera::main();
  // Moving bodies and what they carry are drawn between their last two physics steps.
  DrawnPoses* drawn = DrawnPoses::Find();
  render_detail::Renderers().ForEach([&](Renderer& r) {
    if (r.IsDestroying() || !r.IsActiveAndEnabled()) return;
    const GameObject& go = r.gameObject();
    // Masking with 31 keeps the shift inside the 32 bits, since a larger shift would be undefined.
    // Layer 33 therefore tests the same bit as layer 1.
    if (!(camera.cullingMask & (1u << (static_cast<unsigned>(go.layer) & 31u)))) return;
    MeshFilter* filter = go.GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return;
    Material* material = r.sharedMaterial().get();
    if (!material) return;
    const Mat4 model = drawn ? drawn->Matrix(r.transform()) : r.transform().localToWorldMatrix();
    // The fourth column of the matrix is its translation, so this is the drawn position of the
    // object and follows the interpolated pose when there is one.
    const Vec3 place(model[3]);
    const float placeDistance = glm::distance(eye, place);
    const std::shared_ptr<Mesh>* shown = &filter->sharedMesh();
    if (!filter->coarserMeshes().empty() && !filter->HasOwnMesh()) {
      const std::vector<float>& from = filter->coarserDistances();
      // A tenth of the first switch either side of it: far enough that a camera idling
      // round the switch keeps one shape, near enough that the switch stays where it is meant.
      const int level = ChooseDetail(placeDistance, from, keepDetail ? filter->shownDetail : -1, from.front() * 0.1f);
      if (keepDetail) filter->shownDetail = level;
      // Level 0 is the filter's shared mesh and level k is entry k - 1 of the coarser meshes,
      // hence the shift by one.
      if (level > 0) shown = &filter->coarserMeshes()[static_cast<size_t>(level - 1)];
    }
    const GpuMesh* mesh = cache.Mesh(*shown);
    if (!mesh) return;
    // A mesh in runs keeps its band per run (DrawMesh); a whole one is in or out here.
    if (mesh->chunks.empty() && !InDrawBand(placeDistance, r.drawFrom, r.drawDistance)) return;
    // Uses the box of the mesh actually chosen, not of the finest one, so culling and shadows
    // agree with what is drawn.
    const Bounds worldBox = TransformBounds((*shown)->bounds, model);
    // The item's distance goes to the centre of its box and serves only for sorting. The band test
    // above measured to the object's position instead.
    DrawItem item{mesh, material, model, worldBox, glm::distance(eye, worldBox.center), r.receiveShadows,
                  r.drawFrom, r.drawDistance, false, r.cutInFog};
    // The copy is taken before viewCuts is set, so casters keep it false and DrawMesh does not
    // drop their runs for fog or small size. It also comes before the view test, because an object
    // outside the picture can throw its shadow into it.
    if (r.castShadows && material->shader != ShaderKind::Transparent) casters.push_back(item);
    if (!frustum.Visible(worldBox)) return;
    // What the camera sees is also cut where it is lost in the fog or too small to show;
    // shadows are not, as a caster out of sight can still shade what is in it.
    item.viewCuts = true;
    if (!WorthDrawing(worldBox, CutViewFor(item))) return;
    (material->shader == ShaderKind::Transparent ? transparent : opaque).push_back(item);
  });
  // Near first lets the depth test reject hidden pixels early; blended ones go far first.
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
  std::sort(transparent.begin(), transparent.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
}

// Gives the shared cut view, or a copy without a fog end for an item that must stay visible beyond
// the fog. The size cut still applies to such an item.
DrawDistanceView SceneRenderer::CutViewFor(const DrawItem& item) const {
  DrawDistanceView view = cutView;
  if (!item.cutInFog) view.fogEnd = 0;
  return view;
}

// Draws one item with whatever program and uniforms the caller has set, and returns the number of
// draw calls, which is 0 when every run was culled. The frustum is the camera's in the main passes
// and the light's in the shadow pass. Triangles are added to the statistics here; the draw calls
// are left to the caller.
int SceneRenderer::DrawMesh(const DrawItem& item, const ClipFrustum& frustum) {
  const GpuMesh& mesh = *item.mesh;
  glBindVertexArray(mesh.vao);
  if (mesh.chunks.empty()) {
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    stats.triangles += mesh.indexCount / 3;
    return 1;
  }
  // With no band at either end the anchors need not be transformed or measured at all.
  const bool banded = item.drawFrom > 0 || item.drawTo > 0;
  const DrawDistanceView view = CutViewFor(item);
  // Neighbouring runs in view go out as one draw.
  int draws = 0;
  uint32_t first = 0, count = 0;
  auto flush = [&]() {
    if (count == 0) return;
    // GL takes a byte offset into the bound index buffer, passed as a pointer. A first index of
    // 300 becomes 1200, at four bytes an index.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
    stats.triangles += count / 3;
    ++draws;
    count = 0;
  };
  for (const MeshChunk& chunk : mesh.chunks) {
    if (banded) {
      const Vec3 anchor(item.model * Vec4(chunk.anchor, 1));
      // The distance is taken from the camera's eye even while a shadow map is being drawn, so a
      // run and its shadow appear and vanish together.
      if (!InDrawBand(glm::distance(view.eye, anchor), item.drawFrom, item.drawTo)) continue;
    }
    const Bounds box = TransformBounds(chunk.bounds, item.model);
    if (!frustum.Visible(box)) continue;
    if (item.viewCuts && !WorthDrawing(box, view)) continue;
    // A run joins the pending draw only if its indices start where that draw ends: 0..299 followed
    // by a run starting at 300 with 150 indices becomes one draw of 450. A culled run leaves a
    // gap, which forces a flush.
    if (count > 0 && first + count == chunk.firstIndex) {
      count += chunk.indexCount;
    } else {
      flush();
      first = chunk.firstIndex;
      count = chunk.indexCount;
    }
  }
  // The last pending range has no following run to push it out.
  flush();
  return draws;
}

// Makes sure the depth texture array has this size and number of layers, with one framebuffer per
// layer. Nothing happens when it already fits; otherwise the storage is replaced under the same
// texture name. The layer count must not exceed the framebuffer array.
bool SceneRenderer::MakeShadowMaps(int size, int layers) {
  if (shadowSize == size && shadowLayers == layers) return true;
  // New storage loses the old depths, so the wide map kept from an earlier frame must not be
  // reused.
  keptWideValid = false;
  if (!shadowTexture) glGenTextures(1, &shadowTexture);
  glBindTexture(GL_TEXTURE_2D_ARRAY, shadowTexture);
  // A null pointer reserves storage with undefined contents. RenderShadowMap clears each layer
  // before drawing into it.
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_DEPTH_COMPONENT24, size, size, layers, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  for (int i = 0; i < layers; ++i) {
    if (!shadowFbo[i]) glGenFramebuffers(1, &shadowFbo[i]);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo[i]);
    glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, shadowTexture, 0, i);
    // These framebuffers have no colour attachment, so both colour drawing and colour reading are
    // switched off.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("Shadow map {}x{} is not usable; shadows off", size, size);
      // Zero matches no requested size, so the next call does not take the early return with
      // unusable maps.
      shadowSize = 0;
      shadowLayers = 0;
      return false;
    }
  }
  shadowSize = size;
  shadowLayers = layers;
  return true;
}

// Plans the sun's cascades and draws the casters into them. True means that the maps and the plan
// can be used together; every false leaves the view without shadows. It changes the framebuffer,
// viewport and scissor state, which RenderCamera sets again before the main passes.
bool SceneRenderer::RenderShadowMap(Camera& camera, float aspect, ShadowCascadePlan& plan) {
  Light* sun = Light::Sun();
  if (!sun || sun->shadows == LightShadows::None || !QualitySettings::ShadowsAllowed() || casters.empty())
    return false;
  const int size = QualitySettings::ShadowMapSize();
  if (size <= 0) return false;

  const Transform& ct = camera.transform();
  ShadowView view;
  view.position = ct.position();
  view.forward = ct.forward();
  view.fieldOfView = camera.fieldOfView;
  view.aspect = aspect;
  view.nearClip = camera.nearClipPlane;
  view.farClip = camera.farClipPlane;
  view.orthographic = camera.orthographic;
  view.orthographicSize = camera.orthographicSize;
  ShadowCascadeSettings settings;
  settings.shadowDistance = QualitySettings::ShadowDistance();
  settings.mapSize = size;
  settings.cascadeCount = QualitySettings::ShadowCascades();
  settings.casterReach = kShadowCasterReach;
  plan = PlanShadowCascades(view, sun->transform().forward(), settings);
  if (plan.count == 0) return false;

  // Only what stands up from the ground within the widest map needs the pass; when that
  // is nothing (an empty course, a menu over a plane) the whole pass is left out, and with
  // it the shadow lookups of every pixel.
  const ClipFrustum widest(plan.cascades[plan.count - 1].viewProj);
  bool anyStanding = false;
  // Extents are half sizes, hence the doubling. A slab with a vertical extent of 0.02 is 0.04
  // thick and counts as flat ground; a crate with 0.5 counts as standing, and one such caster is
  // enough to need the pass.
  for (const DrawItem& item : casters)
    if (item.box.extents.y * 2 > kFlatGroundThickness && widest.Visible(item.box)) {
      anyStanding = true;
      break;
    }
  if (!anyStanding) {
    ++stats.shadowPassesSkipped;
    return false;
  }
  if (!MakeShadowMaps(size, plan.count)) return false;
  ++stats.shadowPasses;

  glViewport(0, 0, size, size);
  // Clearing obeys the scissor box and the depth mask, so with either left over from another pass
  // a map would be cleared only in part or not at all.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Only faces turned away from the sun go into the map: half the triangles to set up, and
  // the lit faces never compare against themselves (no acne). The light's view has no z
  // flip, so the game's clockwise fronts arrive counter-clockwise here and GL's "back" is
  // the side facing the sun.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths away from the light, by a share that grows with the slope plus a
  // constant one, so small depth errors do not show as stray shadow.
  glPolygonOffset(1.5f, 3.0f);
  depth.Use();
  const GLint viewProjLoc = depth.Uniform("uViewProj");
  const GLint modelLoc = depth.Uniform("uModel");
  // The wide map may stand over from the last frame; the sharp one, with the car's own
  // shadow in it, is always drawn afresh.
  const int wide = plan.count - 1;
  const Ref<Camera> viewer = &camera;
  // There is one set of maps for all cameras, so the kept one fits only the camera that drew it
  // last. With a single cascade wide is 0 and that map counts as the sharp one, which is never
  // reused.
  const bool reuseWide = wide > 0 && keptWideValid && keptWideCamera == viewer &&
                         CanReuseShadowCascade(plan.cascades[wide], keptWide, frameCount - keptWideFrame);
  // The plan takes over the kept cascade because the stored depths were drawn with its matrix.
  // Looking them up with the new matrix would shift the shadows.
  if (reuseWide) plan.cascades[wide] = keptWide;
  for (int i = 0; i < plan.count; ++i) {
    if (i == wide && reuseWide) {
      ++stats.shadowMapsReused;
      continue;
    }
    ++stats.shadowMapsDrawn;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo[i]);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUniformMatrix4fv(viewProjLoc, 1, GL_FALSE, glm::value_ptr(plan.cascades[i].viewProj));
    // Each map draws only the casters inside its own box.
    const ClipFrustum lightFrustum(plan.cascades[i].viewProj);
    for (const DrawItem& item : casters) {
      if (!lightFrustum.Visible(item.box)) continue;
      // Open sheets have no reliable far side to draw, so both faces of a double-sided material go
      // into the map.
      if (item.material->doubleSided)
        glDisable(GL_CULL_FACE);
      else
        glEnable(GL_CULL_FACE);
      glUniformMatrix4fv(modelLoc, 1, GL_FALSE, glm::value_ptr(item.model));
      const int draws = DrawMesh(item, lightFrustum);
      stats.drawCalls += draws;
      // Counts a caster once for each map it was drawn into, so one object in both maps adds 2.
      stats.shadowCasters += draws > 0 ? 1 : 0;
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
  // Recorded only when the map was really redrawn. Updating the frame number on reuse would make
  // an old map look fresh for ever.
  if (!reuseWide) {
    keptWideValid = wide > 0;
    keptWide = plan.cascades[wide];
    keptWideCamera = viewer;
    keptWideFrame = frameCount;
  }
  return true;
}

// Returns the cube map to reflect, or 0 for none, in which case RenderCamera chooses lit shaders
// without the environment. In sky mode the cube is painted from the sky settings and the sun and
// kept until one of them changes.
GLuint SceneRenderer::EnvironmentCube(GpuCache& cache) {
  if (!QualitySettings::ReflectionsAllowed()) return 0;
  const RenderSettings& rs = RenderSettings::Current();
  if (rs.defaultReflectionMode == ReflectionMode::Custom) return rs.customReflection ? cache.Cube(rs.customReflection) : 0;
  Light* sun = Light::Sun();
  Vec3 sunDir = sun ? sun->transform().forward() : Vec3(0, -1, 0);
  // For unit vectors a difference of 0.01 is a turn of about 0.6 degrees. It is measured from the
  // direction last painted, so a slowly moving sun adds up until it triggers a repaint.
  if (!skyCube || !(skyCubeSettings == rs.sky) || glm::distance(sunDir, skyCubeSun) > 0.01f) {
    if (!skyCube) skyCube = std::make_shared<Cubemap>(32);
    SkySettings skySettings = rs.sky;
    skyCube->Fill([&](const Vec3& d) { return SkyColor(skySettings, d, sunDir); });
    skyCubeSettings = rs.sky;
    skyCubeSun = sunDir;
  }
  return cache.Cube(skyCube);
}

// Fills the background after the opaque pass. The depth test stays on so that covered pixels can
// be rejected, while depth writing is off, which leaves later blended surfaces to test against the
// opaque objects alone.
void SceneRenderer::DrawSky(Camera& camera, const Mat4& viewProj, GpuCache& cache) {
  const RenderSettings& rs = RenderSettings::Current();
  Light* sun = Light::Sun();
  Vec3 sunDir = sun ? sun->transform().forward() : Vec3(0, -1, 0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  sky.Use();
  Mat4 inv = glm::inverse(viewProj);
  glUniformMatrix4fv(sky.Uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
  Vec3 eye = camera.transform().position();
  glUniform3fv(sky.Uniform("uCameraPos"), 1, glm::value_ptr(eye));
  glUniform3fv(sky.Uniform("uZenith"), 1, glm::value_ptr(Rgb(rs.sky.zenith)));
  glUniform3fv(sky.Uniform("uHorizon"), 1, glm::value_ptr(Rgb(rs.sky.horizon)));
  glUniform3fv(sky.Uniform("uGround"), 1, glm::value_ptr(Rgb(rs.sky.ground)));
  glUniform1f(sky.Uniform("uGroundBlend"), std::clamp(rs.sky.groundBlend, 0.0f, 1.0f));
  glUniform3fv(sky.Uniform("uSunForward"), 1, glm::value_ptr(sunDir));
  glUniform1f(sky.Uniform("uSunGlow"), rs.sky.sunGlow);
  // The sky caps the sun's intensity at 1, while the lighting of objects in RenderCamera uses it
  // in full.
  const Vec3 sunColor = sun ? Rgb(sun->color, std::min(sun->intensity, 1.0f)) : Vec3(0);
  glUniform3fv(sky.Uniform("uSunColor"), 1, glm::value_ptr(sunColor));
  const bool disc = sun && rs.sky.sunDiscDegrees > 0;
  // The limit is sent as a cosine: 20 degrees, the largest size allowed, is about 0.94. A value of
  // 2 lies above every cosine, so no direction can fall inside the disc when it is off.
  glUniform1f(sky.Uniform("uSunDisc"), disc ? std::cos(std::min(rs.sky.sunDiscDegrees, 20.0f) * kDeg2Rad) : 2.0f);
  // The layer drifts with real time, so clouds keep moving over a paused game's menu.
  const float cover = std::clamp(rs.sky.cloudCover, 0.0f, 1.0f);
  const bool clouds = cover > 0 && rs.sky.cloudHeight > 0 && rs.sky.cloudScale > 0;
  GLuint cloudTexture = clouds ? cache.Texture(CloudTexture()) : 0;
  glActiveTexture(GL_TEXTURE0);
  // Something valid is bound even without clouds. The last component of the layer uniform says
  // whether the cloud texture is really there.
  glBindTexture(GL_TEXTURE_2D, cloudTexture ? cloudTexture : whiteTexture);
  glUniform1i(sky.Uniform("uClouds"), 0);
  glUniform4f(sky.Uniform("uCloudLayer"), rs.sky.cloudHeight, clouds ? 1.0f / rs.sky.cloudScale : 0.0f, cover,
              cloudTexture ? 1.0f : 0.0f);
  // Wrapped at the pattern's repeat so the offset keeps its precision over a long run.
  const double seconds = Time::unscaledTime();
  const double repeat = clouds ? rs.sky.cloudScale * 10.0 : 1.0;
  // A cloud scale of 500 repeats every 5000, so a wind of 3 after 2000 seconds has moved 6000 and
  // is sent as 1000. The wrap is done in double precision, before the value is narrowed to float.
  const Vec2 drift(static_cast<float>(std::fmod(rs.sky.cloudWind.x * seconds, repeat)),
                   static_cast<float>(std::fmod(rs.sky.cloudWind.y * seconds, repeat)));
  glUniform2f(sky.Uniform("uCloudOffset"), drift.x, drift.y);
  glUniform3fv(sky.Uniform("uCloudColor"), 1, glm::value_ptr(Rgb(rs.sky.cloudColor)));
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  // Depth writing must be on again, because the next depth clear would otherwise do nothing.
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

// Draws everything one camera sees into its rectangle of the given framebuffer. The order is fixed
// by what each pass needs: casters before shadow maps, shadow maps before lit objects, opaque
// depth before the sky and blending, and the finished picture before the screen effects.
void SceneRenderer::RenderCamera(Camera& camera, GLuint fbo, int targetWidth, int targetHeight, GpuCache& cache) {
  // The camera's rectangle in this target.
  const ViewportRect& r = camera.rect;
  float x0 = std::clamp(r.x, 0.0f, 1.0f), y0 = std::clamp(r.y, 0.0f, 1.0f);
  float x1 = std::clamp(r.x + r.width, 0.0f, 1.0f), y1 = std::clamp(r.y + r.height, 0.0f, 1.0f);
  // Both edges are rounded, and the size is their difference, so neighbouring views meet exactly.
  // Two halves of a target 1281 wide become 0..641 and 641..1281, without a gap or an overlap.
  const int vx = static_cast<int>(std::lround(x0 * targetWidth)), vy = static_cast<int>(std::lround(y0 * targetHeight));
  const int vw = static_cast<int>(std::lround(x1 * targetWidth)) - vx, vh = static_cast<int>(std::lround(y1 * targetHeight)) - vy;
  // A rectangle with no area has nothing to draw, and leaving here also keeps the aspect ratio
  // from dividing by zero.
  if (vw <= 0 || vh <= 0) return;
  const float aspect = static_cast<float>(vw) / static_cast<float>(vh);
  const Mat4 view = camera.viewMatrix();
  const Mat4 proj = camera.projectionMatrix(aspect);
  const Mat4 viewProj = proj * view;

  CollectDrawItems(camera, viewProj, cache, vh);
  ShadowCascadePlan shadowPlan;
  const int64_t trianglesBefore = stats.triangles;
  const bool shadows = camera.renderShadows && RenderShadowMap(camera, aspect, shadowPlan);
  // DrawMesh adds to one triangle counter in every pass, so the shadow share is moved out
  // afterwards. If the counter goes from 1000 to 1400, shadows get 400 and the counter returns to
  // 1000.
  stats.shadowTriangles += stats.triangles - trianglesBefore;
  stats.triangles = trianglesBefore;
  // Each map's clip space to texture coordinates and depth; a view with one map uses it
  // for both slots, so the shader needs no second form.
  const Mat4 toTexture = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
  Mat4 shadowMatrices[2] = {Mat4(1), Mat4(1)};
  float shadowOffsets[2] = {0, 0};
  for (int i = 0; shadows && i < 2; ++i) {
    // With one cascade both slots take entry 0; with two, slot 1 takes the wide one.
    const ShadowCascade& c = shadowPlan.cascades[std::min(i, shadowPlan.count - 1)];
    // Clip space runs from -1 to 1 and texture coordinates from 0 to 1. The matrix halves first
    // and then adds 0.5, so -1 becomes 0 and 1 becomes 1.
    shadowMatrices[i] = toTexture * c.viewProj;
    // The offset grows with the size of a shadow texel in the world: a texel of 0.02 metres gives
    // 0.03. The coarser map therefore gets a larger one.
    shadowOffsets[i] = c.texelWorld * 1.5f;
  }

  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(vx, vy, vw, vh);
  glScissor(vx, vy, vw, vh);
  // A clear ignores the viewport, so only the scissor box keeps it from wiping other cameras'
  // parts of the target.
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;  // the sky follows the opaque pass
    case CameraClearFlags::SolidColor: {
      const Color& bg = camera.backgroundColor;
      glClearColor(bg.r, bg.g, bg.b, bg.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }

  // Lights of this view.
  const RenderSettings& rs = RenderSettings::Current();
  Light* sun = Light::Sun();
  const Vec3 sunDir = sun ? glm::normalize(sun->transform().forward()) : Vec3(0, -1, 0);
  const Vec3 sunColor = sun ? Rgb(sun->color, sun->intensity) : Vec3(0);
  const Vec3 eye = camera.transform().position();
  struct PointLight {
    Vec4 posRange;
    Vec3 color;
    float distance;
  };
  PointLight points[4];
  int pointCount = 0;
  render_detail::Lights().ForEach([&](Light& l) {
    if (l.type != LightType::Point || l.IsDestroying() || !l.IsActiveAndEnabled()) return;
    const Vec3 at = DrawnPoses::DrawnPosition(l.transform());  // a car's lamps ride with the drawn car
    // The floor of 0.01 keeps the range above zero even for a light set to 0.
    PointLight p{Vec4(at, std::max(l.range, 0.01f)), Rgb(l.color, l.intensity), glm::distance(eye, at)};
    if (pointCount < 4) {
      points[pointCount++] = p;
    } else {
      // Once four lights are held, a new one replaces the farthest if it is nearer. With lights at
      // 5, 10, 20 and 40 metres, one at 15 replaces the 40 and one at 50 is ignored.
      auto far = std::max_element(points, points + 4, [](auto& a, auto& b) { return a.distance < b.distance; });
      if (p.distance < far->distance) *far = p;
    }
  });
  const GLuint envCube = EnvironmentCube(cache);
  const Vec2 fogRange = rs.FogRange(camera.farClipPlane);
  const bool fogOn = rs.fog && camera.renderFog;
  // The unlit and particle programs are built in one form only, so they learn from the third
  // component whether fog is on. Lit shaders also have it built in or left out through their
  // variant.
  const Vec4 fog(fogRange.x, fogRange.y, fogOn ? 1.0f : 0.0f, 0);
  const Vec3 fogColor = Rgb(rs.FogColor());

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // clockwise fronts in the game's space stay clockwise after the z flip

  // The sun can be read without a null check because shadows is true only when RenderShadowMap
  // found one.
  const bool softShadows = shadows && sun->shadows == LightShadows::Soft && QualitySettings::SoftShadowsAllowed();
  const ClipFrustum frustum(viewProj);
  // Draws a list in its given order; the caller sets blending and depth writing beforehand. Values
  // shared by the view are sent when the program changes, and values of the object for each item.
  auto drawList = [&](std::vector<DrawItem>& items, int pieces) {
    uint64_t work = 0;
    for (const DrawItem& item : items) work += static_cast<uint64_t>(item.mesh->indexCount);
    // Work is counted in whole-mesh indices, including runs that may be culled later, both here
    // and when items are added. With 90000 indices in three pieces, hand-overs fall at 30000 and
    // 60000; a list below 75000 stays in one.
    PassSplitter splitter(work, work >= kSplitPassIndices ? pieces : 1);
    // Starts empty for each list, since the sky or another pass may have bound its own program in
    // between.
    Program* current = nullptr;
    for (const DrawItem& item : items) {
      Material& m = *item.material;
      const bool isLit = m.shader == ShaderKind::Lit || m.shader == ShaderKind::Transparent;
      LitVariant* variant = nullptr;
      if (isLit) {
        const int shadowKind = shadows && item.receiveShadows ? (softShadows ? 2 : 1) : 0;
        variant = Lit(shadowKind, pointCount > 0, envCube != 0, fogOn);
        if (!variant) continue;
      }
      // Emissive materials share the unlit program and differ only in the emission colour sent
      // further down.
      Program* want = isLit ? &variant->program : &unlit;
      if (want != current) {
        current = want;
        want->Use();
        if (isLit) {
          const LitLocations& L = variant->loc;
          glUniformMatrix4fv(L.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
          glUniform3fv(L.cameraPos, 1, glm::value_ptr(eye));
          glUniform3fv(L.sunDir, 1, glm::value_ptr(sunDir));
          glUniform3fv(L.sunColor, 1, glm::value_ptr(sunColor));
          glUniform3fv(L.ambientSky, 1, glm::value_ptr(Rgb(rs.ambientSky, rs.ambientIntensity)));
          glUniform3fv(L.ambientGround, 1, glm::value_ptr(Rgb(rs.ambientGround, rs.ambientIntensity)));
          glUniform1i(L.pointCount, pointCount);
          for (int i = 0; i < pointCount; ++i) {
            glUniform4fv(L.pointPosRange[i], 1, glm::value_ptr(points[i].posRange));
            glUniform3fv(L.pointColor[i], 1, glm::value_ptr(points[i].color));
          }
          glUniform1i(L.texture, kUnitMain);
          glUniform1i(L.shadowMap, kUnitShadow);
          glUniform1i(L.envMap, kUnitEnv);
          glActiveTexture(GL_TEXTURE0 + kUnitShadow);
          glBindTexture(GL_TEXTURE_2D_ARRAY, shadows ? shadowTexture : dummyShadow);
          glActiveTexture(GL_TEXTURE0 + kUnitEnv);
          glBindTexture(GL_TEXTURE_CUBE_MAP, envCube ? envCube : dummyCube);
          glUniformMatrix4fv(L.shadowMatrix[0], 1, GL_FALSE, glm::value_ptr(shadowMatrices[0]));
          glUniformMatrix4fv(L.shadowMatrix[1], 1, GL_FALSE, glm::value_ptr(shadowMatrices[1]));
          glUniform2f(L.shadowOffset, shadowOffsets[0], shadowOffsets[1]);
          // Holds the shadow strength, the size of a texel in texture coordinates (1/2048 for a
          // 2048 map), 80% of the shadowed distance (48 metres for 60) and the index of the widest
          // map, which is 1 with two maps and 0 with one.
          glUniform4f(L.shadowParams, sun ? std::clamp(sun->shadowStrength, 0.0f, 1.0f) : 0.0f,
                      shadowSize > 0 ? 1.0f / shadowSize : 0.0f,
                      std::min(camera.farClipPlane, QualitySettings::ShadowDistance()) * 0.8f,
                      static_cast<float>(std::max(shadowPlan.count - 1, 0)));
          glUniform1f(L.envIntensity, rs.reflectionIntensity);
          glUniform4fv(L.fog, 1, glm::value_ptr(fog));
          glUniform3fv(L.fogColor, 1, glm::value_ptr(fogColor));
        } else {
          glUniformMatrix4fv(unlitLoc.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
          glUniform3fv(unlitLoc.cameraPos, 1, glm::value_ptr(eye));
          glUniform1i(unlitLoc.texture, kUnitMain);
          glUniform4fv(unlitLoc.fog, 1, glm::value_ptr(fog));
          glUniform3fv(unlitLoc.fogColor, 1, glm::value_ptr(fogColor));
        }
      }
      // The inverse transpose keeps normals at right angles to their surface when an object is
      // scaled unevenly. The plain model matrix would tilt them.
      const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
      GLuint tex = m.mainTexture ? cache.Texture(m.mainTexture) : 0;
      glActiveTexture(GL_TEXTURE0 + kUnitMain);
      glBindTexture(GL_TEXTURE_2D, tex ? tex : whiteTexture);
      const Vec4 st(m.mainTextureScale, m.mainTextureOffset);
      // Zero means that the material does not tile by world position, and testing for it also
      // avoids a division by zero.
      const float worldTile = m.worldTileMetres > 0 ? 1.0f / m.worldTileMetres : 0.0f;
      // Set for every item, as the one before may have left culling in the other state.
      if (m.doubleSided)
        glDisable(GL_CULL_FACE);
      else
        glEnable(GL_CULL_FACE);
      if (isLit) {
        const LitLocations& L = variant->loc;
        glUniformMatrix4fv(L.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(L.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(L.texST, 1, glm::value_ptr(st));
        glUniform1f(L.worldTile, worldTile);
        SetColor(L.color, m.color());
        SetColor(L.specColor, m.specColor());
        SetColor(L.emission, m.emissionColor());
        const float gloss = std::clamp(m.glossiness(), 0.0f, 1.0f);
        glUniform1f(L.gloss, gloss);
        // Sharper highlights for glossier paint, brighter so they carry the same light.
        const float power = std::exp2(gloss * 10.0f + 1.0f);
        // The power runs from 2 at gloss 0 through 64 at 0.5 to 2048 at 1, and the matching
        // brightness from 0.4 through 2.88 to about 82.
        glUniform2f(L.specPower, power, (power + 8.0f) / 25.0f);
        glUniform1f(L.metallic, std::clamp(m.metallic(), 0.0f, 1.0f));
      } else {
        glUniformMatrix4fv(unlitLoc.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(unlitLoc.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(unlitLoc.texST, 1, glm::value_ptr(st));
        glUniform1f(unlitLoc.worldTile, worldTile);
        SetColor(unlitLoc.color, m.color());
        // Other materials drawn unlit get black, so a value left in the uniform by an emissive one
        // does not add light to them.
        SetColor(unlitLoc.emission, m.shader == ShaderKind::Emissive ? m.emissionColor() : Color::Black());
      }
      stats.drawCalls += DrawMesh(item, frustum);
      // A flush sends the commands queued so far on their way without waiting for them to finish,
      // so the setup of the next items can continue meanwhile.
      if (splitter.Add(static_cast<uint64_t>(item.mesh->indexCount))) glFlush();
    }
    stats.handOvers += splitter.HandOvers();
  };

  glDisable(GL_BLEND);
  // The smallest view that is split has 230400 pixels. A full 1280×720 view has 921600 and is
  // split; a 320×180 inset has 57600 and is not.
  drawList(opaque, vw * vh >= kSplitPassPixels ? kOpaquePieces : 1);
  // The sky comes before the blended objects because they mix with the colour already behind them.
  if (camera.clearFlags == CameraClearFlags::Skybox) DrawSky(camera, viewProj, cache);
  if (!transparent.empty()) {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: half-transparent glass over
    // alpha 1 gives 0.5 + 1 × 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still hidden by opaque ones but leave no depth, so one pane cannot cut
    // away another drawn after it.
    glDepthMask(GL_FALSE);
    drawList(transparent, 1);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  DrawParticles(camera, viewProj, fog, fogColor);
  glEnable(GL_CULL_FACE);
  // The blur reads the finished picture, so it must follow every pass of the scene. The speed
  // lines come after it and stay sharp.
  ApplyBlur(camera, fbo, targetWidth, targetHeight, Vec4(vx, vy, vw, vh));
  DrawSpeedLines(camera, targetWidth, targetHeight, Vec4(vx, vy, vw, vh));
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

// Builds two triangles for each particle on the CPU and issues one draw for each system. Particles
// are sorted only within their own system; the systems follow one another in registry order. Depth
// is tested but not written.
void SceneRenderer::DrawParticles(Camera& camera, const Mat4& viewProj, const Vec4& fog, const Vec3& fogColor) {
  const Transform& ct = camera.transform();
  const Vec3 eye = ct.position(), right = ct.right(), up = ct.up();
  bool any = false;
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  render_detail::ParticleSystems().ForEach([&](ParticleSystem& ps) {
    if (ps.IsDestroying() || !ps.IsActiveAndEnabled() || ps.particles().empty()) return;
    if (!(camera.cullingMask & (1u << (static_cast<unsigned>(ps.gameObject().layer) & 31u)))) return;
    const auto& list = ps.particles();
    const ParticleSettings& s = ps.settings;
    // Blended smoke reads right only back to front; additive sparks need no order.
    particleOrder.resize(list.size());
    for (uint32_t i = 0; i < list.size(); ++i) particleOrder[i] = i;
    if (s.blend == ParticleBlend::Alpha)
      std::sort(particleOrder.begin(), particleOrder.end(), [&](uint32_t a, uint32_t b) {
        return glm::distance(eye, list[a].position) > glm::distance(eye, list[b].position);
      });
    particleScratch.clear();
    for (uint32_t index : particleOrder) {
      const Particle& p = list[index];
      Color c = ps.ColorOf(p);
      const float size = ps.SizeOf(p);
      Vec3 corners[4];
      // A spark becomes a streak along its path. Below this speed it has no usable direction to
      // normalise, so it is drawn as an ordinary square facing the camera.
      if (s.shape == ParticleShape::Spark && glm::length(p.velocity) > 1e-3f) {
        Vec3 dir = glm::normalize(p.velocity);
        // At right angles to both the path and the line to the eye, so the streak turns its broad
        // side to the camera.
        Vec3 side = glm::cross(dir, glm::normalize(eye - p.position));
        // When the spark flies straight at or away from the eye the cross product almost vanishes,
        // and the camera's right takes its place.
        side = glm::length(side) > 1e-4f ? glm::normalize(side) * (size * 0.5f) : right * (size * 0.5f);
        // Size 0.1, speed 10 and stretch 0.05 give a length of 0.6: the head lies 0.05 in front of
        // the particle and the tail 0.55 behind it.
        const float length = glm::length(p.velocity) * s.stretch + size;
        Vec3 head = p.position + dir * (size * 0.5f), tail = head - dir * length;
        corners[0] = tail - side, corners[1] = tail + side, corners[2] = head + side, corners[3] = head - side;
      } else {
        const float a = p.rotation * kDeg2Rad, h = size * 0.5f;
        // Turns the camera's right and up axes by the particle's rotation. At 90 degrees the first
        // axis points up and the second to the left, so the square stays facing the camera.
        const Vec3 ax = (right * std::cos(a) + up * std::sin(a)) * h;
        const Vec3 ay = (-right * std::sin(a) + up * std::cos(a)) * h;
        corners[0] = p.position - ax - ay, corners[1] = p.position + ax - ay;
        corners[2] = p.position + ax + ay, corners[3] = p.position - ax + ay;
        if (s.shape == ParticleShape::Shard) {
          // A tumbling splinter flashes as it turns to the light.
          const float glint = 0.6f + 0.4f * std::fabs(std::cos(a * 1.7f));
          // The factor lies between 0.6 and 1 and dims only the colour; alpha is kept, so the
          // splinter's outline does not flicker.
          c = {c.r * glint, c.g * glint, c.b * glint, c.a};
        }
      }
      // Clamping first keeps bright colours from wrapping round in a byte, and the added half
      // rounds to nearest: 0.5 becomes 128.
      auto byte = [](float f) { return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
      const uint8_t rgba[4] = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
      const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      // The corners run round the quad, so both triangles share the diagonal from corner 0 to
      // corner 2.
      const int order[6] = {0, 1, 2, 0, 2, 3};
      for (int k : order) {
        ParticleVertex v{};
        v.position[0] = corners[k].x, v.position[1] = corners[k].y, v.position[2] = corners[k].z;
        v.uv[0] = uvs[k][0], v.uv[1] = uvs[k][1];
        std::copy(rgba, rgba + 4, v.color);
        particleScratch.push_back(v);
      }
    }
    // The common state is set by the first system that has something to draw, so a view without
    // particles never binds the program.
    if (!any) {
      any = true;
      particle.Use();
      glUniformMatrix4fv(particle.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
      glUniform1i(particle.Uniform("uTexture"), 0);
      glUniform3fv(particle.Uniform("uCameraPos"), 1, glm::value_ptr(eye));
      glUniform3fv(particle.Uniform("uFogColor"), 1, glm::value_ptr(fogColor));
      glEnable(GL_BLEND);
      glBindVertexArray(particleVao);
      glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    }
    const bool additive = s.blend == ParticleBlend::Additive;
    // Additive particles only add light, whatever lies behind them, and their alpha factors leave
    // the target's alpha untouched.
    if (additive)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Sent for each system because the last component depends on its blend mode.
    glUniform4f(particle.Uniform("uFog"), fog.x, fog.y, fog.z, additive ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, particleTextures[static_cast<int>(s.shape)]);
    const size_t bytes = particleScratch.size() * sizeof(ParticleVertex);
    // Capacity is counted in vertices and doubles the need: 900 vertices reserve 1800, and later
    // systems up to that size reuse the storage. It never shrinks.
    if (particleScratch.size() > particleCapacity) {
      particleCapacity = particleScratch.size() * 2;
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity * sizeof(ParticleVertex)), nullptr,
                   GL_STREAM_DRAW);
    }
    // Each system overwrites the start of the same buffer. GL keeps commands in order, so draws
    // already issued still use their own data.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particleScratch.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleScratch.size()));
    ++stats.drawCalls;
    stats.particles += static_cast<int>(list.size());
  });
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// Copies the camera's rectangle to a second target and draws it back blurred, because a
// framebuffer's own texture cannot be sampled reliably while it is being drawn into. A camera
// without an active blur costs neither the copy nor the target.
void SceneRenderer::ApplyBlur(Camera& camera, GLuint fbo, int targetWidth, int targetHeight, const Vec4& viewport) {
  float intensity = 0;
  Vec2 centre(0.5f);
  Camera* mainCamera = nullptr;
  bool mainLooked = false;
  render_detail::RadialBlurs().ForEach([&](RadialBlur& b) {
    if (b.IsDestroying() || !b.IsActiveAndEnabled() || b.intensity <= 0) return;
    Camera* owner = b.gameObject().GetComponent<Camera>();
    if (!owner) {
      // The main camera is looked up at most once per call, and only if some blur sits on an
      // object without a camera. The separate flag also remembers a null result.
      if (!mainLooked) mainCamera = Camera::main(), mainLooked = true;
      owner = mainCamera;
    }
    if (owner != &camera) return;
    intensity = std::max(intensity, std::min(b.intensity, 0.5f));
    centre = b.center;
  });
  if (intensity <= 0) return;
  // The copy has the size of the whole target, not of the camera's rectangle, so cameras sharing a
  // target can share it and only a new target size remakes it.
  if (blurTarget.width != targetWidth || blurTarget.height != targetHeight || !blurTarget.fbo)
    if (!MakeTarget(blurTarget, targetWidth, targetHeight, false)) return;
  const int vx = static_cast<int>(viewport.x), vy = static_cast<int>(viewport.y);
  const int vw = static_cast<int>(viewport.z), vh = static_cast<int>(viewport.w);
  // Blits obey the scissor box too. From here on the viewport alone keeps the drawing inside the
  // camera's rectangle.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, blurTarget.fbo);
  // Source and destination rectangles are the same, so pixels are copied one to one and need no
  // filtering.
  glBlitFramebuffer(vx, vy, vx + vw, vy + vh, vx, vy, vx + vw, vy + vh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Binding to GL_FRAMEBUFFER sets reading and drawing together, which ends the split made for the
  // copy.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(vx, vy, vw, vh);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  blur.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, blurTarget.color);
  glUniform1i(blur.Uniform("uSource"), 0);
  // The rectangle as fractions of the target, since the copy is sampled in 0..1. The right half of
  // the target is 0.5, 0, 0.5, 1.
  glUniform4f(blur.Uniform("uRegion"), viewport.x / targetWidth, viewport.y / targetHeight, viewport.z / targetWidth,
              viewport.w / targetHeight);
  glUniform2f(blur.Uniform("uCenter"), centre.x, centre.y);
  glUniform1f(blur.Uniform("uIntensity"), intensity);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  glEnable(GL_DEPTH_TEST);
}

}  // namespace cc::gl

namespace cc::gl {

// Finds the strongest active speed lines that belong to this camera and adds them over its
// finished picture in one full-screen draw. Lines on an object without a camera go to the main
// camera.
void SceneRenderer::DrawSpeedLines(Camera& camera, int targetWidth, int targetHeight, const Vec4& viewport) {
  const SpeedLines* lines = nullptr;
  Camera* mainCamera = nullptr;
  bool mainLooked = false;
  render_detail::SpeedLinesList().ForEach([&](SpeedLines& s) {
    if (s.IsDestroying() || !s.IsActiveAndEnabled() || s.intensity <= 0) return;
    Camera* owner = s.gameObject().GetComponent<Camera>();
    if (!owner) {
      if (!mainLooked) mainCamera = Camera::main(), mainLooked = true;
      owner = mainCamera;
    }
    if (owner != &camera) return;
    // Only a greater intensity replaces the current choice, so of two equal ones the first in the
    // list stays.
    if (!lines || s.intensity > lines->intensity) lines = &s;
  });
  if (!lines) return;
  (void)targetWidth, (void)targetHeight;
  // Built the first time a scene asks for it: most never do, and launch stays quick.
  if (!speedLinesBuilt) {
    // Set before the build, so a shader that fails is tried and reported once instead of every
    // frame. Later calls then leave at the program check below.
    speedLinesBuilt = true;
    if (!speedLines.Build("speed lines", shaders::kFullscreenVertex, shaders::kSpeedLinesFragment, gles))
      Log::Error("Speed lines are off: their shader did not build");
  }
  if (!speedLines.Id()) return;
  glViewport(static_cast<int>(viewport.x), static_cast<int>(viewport.y), static_cast<int>(viewport.z),
             static_cast<int>(viewport.w));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  speedLines.Use();
  // Turns viewport coordinates of 0..1 into -1..1, so the middle, 0.5, becomes 0.
  glUniform2f(speedLines.Uniform("uCenter"), lines->center.x * 2 - 1, lines->center.y * 2 - 1);
  // The clear share is of the way to the corners: scale it by the corner's distance.
  const float aspect = viewport.w > 0 ? viewport.z / viewport.w : 1.0f;
  // On a 16:9 view the corner lies about 2.04 from the middle when half the height is 1, so a
  // clear radius of 0.5 is sent as about 1.02.
  glUniform1f(speedLines.Uniform("uClear"), std::max(lines->clearRadius, 0.0f) * std::sqrt(aspect * aspect + 1));
  glUniform2f(speedLines.Uniform("uAspect"), aspect, 1.0f);
  glUniform1f(speedLines.Uniform("uIntensity"), std::clamp(lines->intensity, 0.0f, 1.0f));
  // Wrapped every 1000 seconds, in double precision, because a float that keeps growing would lose
  // the small steps between frames.
  glUniform1f(speedLines.Uniform("uTime"), static_cast<float>(std::fmod(Time::unscaledTime(), 1000.0)));
  SetColor(speedLines.Uniform("uColor"), lines->color);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace cc::gl

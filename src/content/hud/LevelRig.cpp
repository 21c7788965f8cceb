#include "content/hud/LevelRig.h"

#include <memory>

#include "content/cars/VehicleContent.h"
#include "controls/BasicCameraInput.h"
#include "controls/CarSound.h"
#include "controls/MobileInputGet.h"
#include "controls/SmoothFollow.h"
#include "controls/ViewWidth.h"
#include "flow/DirectionalArrowScript.h"
#include "flow/Tags.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/OrbitCamera.h"

namespace content::hud {

using namespace cc;

GameObject* BuildLevelCamera() {
  GameObject* camera = GameObject::Create(flow::names::kMainCameraObject);
  camera->tag = flow::tags::kMainCamera;
  Camera* view = camera->AddComponent<Camera>();
  view->farClipPlane = 1500;
  camera->AddComponent<AudioListener>();
  auto* follow = camera->AddComponent<SmoothFollow>();
  // Closer and lower than the driver's defaults: the car fills a third of the view.
  follow->distance = 8;
  follow->height = 3;
  auto* orbit = camera->AddComponent<OrbitCamera>();
  orbit->SetEnabled(false);  // one driver at a time; the slider or the camera button swaps
  camera->AddComponent<BasicCameraInput>();
  // A phone held upright still shows the road ahead, not only the car.
  camera->AddComponent<ViewWidth>()->fieldOfView = view->fieldOfView;

  GameObject* sun = GameObject::Create("Directional Light");
  Light* light = sun->AddComponent<Light>();
  light->shadows = LightShadows::Soft;
  light->intensity = 1.1f;
  sun->transform().SetRotation(Euler(50, -30, 0));
  return camera;
}

namespace {
// A flat arrow pointing along +z: a shaft and a head, extruded 0.25 m, centred on its origin.
std::shared_ptr<Mesh> ArrowMesh() {
  auto mesh = std::make_shared<Mesh>();
  const Vec2 outline[] = {{-0.22f, -0.9f}, {0.22f, -0.9f}, {0.22f, 0.1f}, {0.55f, 0.1f},
                          {0, 0.95f},      {-0.55f, 0.1f}, {-0.22f, 0.1f}};
  const float half = 0.125f;
  const int n = 7;
  // Top and bottom faces, each a fan over the convex head and the shaft.
  for (float y : {half, -half})
    for (const Vec2& p : outline) mesh->vertices.push_back({p.x, y, p.y});
  const uint32_t fan[][3] = {{0, 1, 2}, {0, 2, 6}, {3, 4, 5}, {6, 2, 3}, {6, 3, 5}};
  for (auto& t : fan) {
    mesh->triangles.insert(mesh->triangles.end(), {t[0], t[2], t[1]});
    mesh->triangles.insert(mesh->triangles.end(), {t[0] + n, t[1] + n, t[2] + n});
  }
  // Sides: a quad per outline edge, with its own vertices so the edges stay sharp.
  for (int i = 0; i < n; ++i) {
    const Vec2 a = outline[i], b = outline[(i + 1) % n];
    const uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
    mesh->vertices.insert(mesh->vertices.end(), {{a.x, half, a.y}, {b.x, half, b.y}, {b.x, -half, b.y}, {a.x, -half, a.y}});
    mesh->triangles.insert(mesh->triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}
}  // namespace

GameObject* BuildGuidanceArrow() {
  GameObject* arrow = GameObject::Create("Arrow");
  arrow->tag = flow::tags::kArrow;
  static const std::shared_ptr<Mesh> mesh = ArrowMesh();
  // Lit, so its faces read as a solid arrow, with a glow that keeps it bright in shadow.
  auto look = std::make_shared<Material>(ShaderKind::Lit, Color(1.0f, 0.78f, 0.1f, 1));
  look->SetColor("_EmissionColor", Color(0.45f, 0.28f, 0.02f, 1));
  GameObject* body = GameObject::Create("ArrowMesh", &arrow->transform());
  body->AddComponent<MeshFilter>(mesh);
  body->AddComponent<MeshRenderer>(look);
  body->transform().SetLocalScale({1.3f, 1.3f, 1.3f});
  arrow->AddComponent<DirectionalArrowScript>();
  return arrow;
}

void RegisterCarControls() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  AddCarBuildHook([](CarParts& parts) {
    parts.root->AddComponent<MobileInputGet>();
    auto* sound = parts.root->AddComponent<CarSound>();
    sound->tirescreech = parts.tirescreech;
    sound->wheelsnd = parts.wheelsnd;
    sound->crashsnd = parts.crashsnd;
    sound->boostsnd = parts.boostsnd;
    sound->glassbreaksnd = parts.glassbreaksnd;
    sound->engine = parts.engine;
  });
}

}  // namespace content::hud

/*
 * Builds one scene that puts the renderer's features side by side: surface materials, shadows, a
 * glowing ring, particles and UI. BuildRenderTestScene lays everything out with fixed positions
 * and hands the moving parts to a RenderTestDriver, which animates them from the clock each frame.
 * Nothing here has colliders or physics; objects stand on the ground because their heights are
 * worked out by hand, so a changed size needs a changed position.
 */
#include "content/RenderTestScene.h"

#include <cmath>
#include <string>

#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpeedLines.h"
#include "platform/render/Surfaces.h"
#include "platform/ui/UiFactory.h"

namespace content {
namespace {

using namespace cc;

// Keeps the scene alive for a viewer: the ring turns, sparks and dust burst again and
// again, and the fill bar runs up and round.
class RenderTestDriver : public Component {
 public:
  // Set by BuildRenderTestScene once the component has been added. Update checks each one before
  // use, so a part that is missing is skipped and the others keep moving.
  Ref<Transform> ring;
  Ref<ParticleSystem> sparks;
  Ref<ParticleSystem> dust;
  Ref<ui::Image> fillBar;
  Ref<ui::Text> fillLabel;

  void Update() override {
    const float t = static_cast<float>(Time::time());
    // The ring swings up to 18 degrees to either side and doesn't spin; one full swing takes about
    // 9 s (2 pi / 0.7).
    if (Transform* r = ring.Get()) r->SetLocalEulerAngles({0, 18.0f * std::sin(t * 0.7f), 0});
    burstTimer -= Time::deltaTime();
    // The timer starts at zero, so the first frame already bursts. It is set back to 0.35 s, not
    // added to, so a long frame gives one burst and not several to catch up.
    if (burstTimer <= 0) {
      burstTimer = 0.35f;
      if (ParticleSystem* s = sparks.Get()) s->Play();
      // Dust joins each fourth burst of sparks, about every 1.4 s, starting with the fourth.
      if (++burst % 4 == 0)
        if (ParticleSystem* d = dust.Get()) d->Play();
    }
    if (ui::Image* fill = fillBar.Get()) {
      // The sine is brought into 0 to 1 first, so the bar moves between 0.35 and 0.95. At time
      // zero it gives 0.65, the amount the bar and its label are built with. The label rounds to
      // the nearest percent by adding a half before the cut to a whole number.
      fill->SetFillAmount(0.35f + 0.6f * (0.5f + 0.5f * std::sin(t * 0.8f)));
      if (ui::Text* label = fillLabel.Get())
        label->text = "BOOST " + std::to_string(static_cast<int>(fill->fillAmount() * 100 + 0.5f)) + "%";
    }
  }

 private:
  float burstTimer = 0;
  int burst = 0;
};

// The position is the middle of the mesh, so an object standing on the ground gets half its height
// as y: the 3.5 m wall is placed at 1.75. Angles are in degrees.
GameObject* MeshObject(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                       const Vec3& position, const Vec3& euler = {0, 0, 0}) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<MeshFilter>(std::move(mesh));
  go->AddComponent<MeshRenderer>(std::move(material));
  go->transform().SetPositionAndRotation(position, Euler(euler));
  return go;
}

// A plain lit material without a surface texture, for showing gloss and metal by themselves; the
// ball uses it.
std::shared_ptr<Material> Paint(const Color& c, float gloss, float metallic) {
  auto m = std::make_shared<Material>(ShaderKind::Lit, c);
  m->SetColor("_SpecColor", Color(0.5f, 0.5f, 0.5f, 1));
  m->SetFloat("_Glossiness", gloss);
  m->SetFloat("_Metallic", metallic);
  return m;
}

}  // namespace

void BuildRenderTestScene() {
  // Starts from default settings, so that fog, ambient light or the like set by an earlier scene
  // can't change how this one looks.
  RenderSettings::Current() = RenderSettings();

  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->tag = flow::tags::kMainCamera;
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = 55;
  camera->farClipPlane = 400;
  cameraObject->transform().SetPosition({-3.0f, 5.5f, -13.0f});
  cameraObject->transform().LookAt({0.5f, 1.2f, 5.0f});

  GameObject* sunObject = GameObject::Create("Directional light");
  Light* sun = sunObject->AddComponent<Light>();
  sun->shadows = LightShadows::Soft;
  sun->intensity = 1.05f;
  sun->color = Color(1.0f, 0.96f, 0.88f, 1);
  sunObject->transform().SetEulerAngles({42, -35, 0});

  // Every surface kind on show: grass laid by world position, a marked road along the
  // scene with kerbs, a brick wall, concrete, metal, wood, carbon, glass and chevrons.
  SurfaceOptions grass;
  grass.tileMetres = 6;
  MeshObject("Ground", MeshBuilders::Plane(400, 400, 4, 4), SurfaceMaterial(Surface::Grass, grass), {0, 0, 0});
  // Cloned before its texture scale is changed, so the change stays with this road. Over 160 m the
  // texture repeats 13.3 times.
  auto road = SurfaceMaterial(Surface::Asphalt)->Clone();
  road->mainTextureScale = {1, 160.0f / 12.0f};  // one dash every 12 m
  // Lifted one centimetre off the grass, as two planes at the same height would flicker through
  // each other.
  MeshObject("Road", MeshBuilders::Plane(9, 160), road, {0.5f, 0.01f, 40});
  SurfaceOptions tiled2;
  tiled2.tileMetres = 2;
  // The road is 9 m wide around x 0.5, so it runs from -4 to 5. Kerbs 0.6 m wide centred at -4.3
  // and 5.3 have their inner edges exactly there.
  for (float side : {-1.0f, 1.0f})
    MeshObject(side < 0 ? "Kerb left" : "Kerb right", MeshBuilders::Box({0.6f, 0.12f, 160}),
               SurfaceMaterial(Surface::Kerb, tiled2), {0.5f + side * 4.8f, 0.06f, 40});
  SurfaceOptions tiled3;
  tiled3.tileMetres = 3;
  MeshObject("Wall", MeshBuilders::Box({24, 3.5f, 0.6f}), SurfaceMaterial(Surface::Brick, tiled3), {-2, 1.75f, 24});
  MeshObject("Slab", MeshBuilders::Box({6, 0.3f, 6}), SurfaceMaterial(Surface::Concrete, tiled3), {-11, 0.15f, 6});
  // Reuses the grass options, so the dirt is tiled every 6 m as well.
  MeshObject("Dirt patch", MeshBuilders::Box({8, 0.04f, 8}), SurfaceMaterial(Surface::Dirt, grass), {12, 0.02f, 6});
  MeshObject("Container", MeshBuilders::Box({2.4f, 2.6f, 6}), SurfaceMaterial(Surface::Metal, tiled3), {12, 1.3f, 14}, {0, 15, 0});
  MeshObject("Ramp", MeshBuilders::Box({4, 0.4f, 5}), SurfaceMaterial(Surface::Wood, tiled2), {-10, 0.9f, 15}, {-12, 0, 0});
  // Half of the ramp's 5 m at 12 degrees reaches 2.45 m along and 0.52 m down, which puts its low
  // end near y 0.38 and z 12.55. The strip sits there at the same tilt and is 0.02 m thicker than
  // the ramp, so it shows above the wood.
  MeshObject("Ramp edge", MeshBuilders::Box({4, 0.42f, 0.3f}), SurfaceMaterial(Surface::Chevron, tiled2), {-10, 0.4f, 12.6f}, {-12, 0, 0});
  // Turned 90 degrees about z to lay the cylinder's axis level; it then rests on its tread with
  // the radius, 0.45, as its height.
  MeshObject("Tyre", MeshBuilders::Cylinder(0.45f, 0.3f, 24), SurfaceMaterial(Surface::Tread), {-6.5f, 0.45f, -4}, {0, 0, 90});
  MeshObject("Spoiler", MeshBuilders::Box({1.8f, 0.08f, 0.5f}), SurfaceMaterial(Surface::Carbon), {-4.5f, 1.55f, -0.6f}, {0, 20, 0});
  MeshObject("Window", MeshBuilders::Box({2, 1.4f, 0.05f}), SurfaceMaterial(Surface::Glass), {8, 0.9f, -1});
  // Car-sized boxes (4.3 m long, 1.9 m wide, 1.4 m tall), split like car bodies are.
  const Vec3 carSize(1.9f, 1.4f, 4.3f);
  const glm::ivec3 carSegments(4, 3, 8);
  struct Car {
    const char* name;
    Vec3 position;
    float yaw;
    Color color;
  };
  // All four are placed at y 0.7, half the body height, so a new car size needs new heights here.
  const Car cars[] = {{"Red car", {-4.5f, 0.7f, 1.5f}, 20, {0.85f, 0.08f, 0.06f}},
                      {"Blue car", {3.8f, 0.7f, 0.5f}, -30, {0.1f, 0.25f, 0.85f}},
                      {"Yellow car", {-1.0f, 0.7f, 11.0f}, 75, {0.95f, 0.75f, 0.05f}},
                      {"White car", {6.5f, 0.7f, 9.0f}, 5, {0.92f, 0.92f, 0.9f}}};
  for (const Car& c : cars)
    MeshObject(c.name, MeshBuilders::Box(carSize, carSegments), SurfaceMaterial(Surface::CarPaint, {c.color, 0}),
               c.position, {0, c.yaw, 0});
  MeshObject("Crate", MeshBuilders::Box({1.2f, 1.2f, 1.2f}), SurfaceMaterial(Surface::Crate), {1.2f, 0.6f, -3.5f},
             {0, 30, 0});
  MeshObject("Pillar", MeshBuilders::Cylinder(0.5f, 4, 20), SurfaceMaterial(Surface::Concrete, tiled2), {-7, 2, 8});
  MeshObject("Ball", MeshBuilders::Sphere(0.8f), Paint(Color(0.2f, 0.8f, 0.3f), 0.9f, 0.5f), {5.0f, 0.8f, -2.5f});

  // The ring, standing on its edge across the track: it glows and still casts a shadow.
  auto ringMaterial = std::make_shared<Material>(ShaderKind::Emissive, Color(1.0f, 0.55f, 0.05f));
  ringMaterial->SetColor("_EmissionColor", Color(0.35f, 0.18f, 0.0f, 1));
  GameObject* ring = MeshObject("Ring", MeshBuilders::Torus(2.6f, 0.28f, 64, 16), ringMaterial, {0.5f, 3.0f, 5.0f});

  GameObject* sparksObject = GameObject::Create("Sparks");
  auto* sparks = sparksObject->AddComponent<ParticleSystem>(ParticleSystem::Sparks());
  sparks->settings.bursts = {{0, 60}};
  sparksObject->transform().SetPositionAndRotation({1.2f, 0.4f, -1.0f}, Euler(-60, 20, 0));
  GameObject* dustObject = GameObject::Create("Dust");
  auto* dust = dustObject->AddComponent<ParticleSystem>(ParticleSystem::Dust());
  dustObject->transform().SetPositionAndRotation({-2.5f, 0.2f, -0.5f}, Euler(-80, 0, 0));

  // The UI: a panel with a title, a readout with a colour tag, a fill bar and buttons.
  ui::Canvas* canvas = ui::CreateCanvas("Canvas", 0);
  Transform* root = &canvas->transform();
  ui::Image* panel = ui::CreateImage("Panel", root, {470, 190}, {250, -110}, {}, Color(0.05f, 0.07f, 0.1f, 0.72f));
  // Both anchors are on the top left corner, so the offset is counted from there and the panel
  // stays in that corner at any window size.
  panel->rectTransform().SetAnchors({0, 1}, {0, 1});
  Transform* p = &panel->transform();
  ui::Text* title = ui::CreateText("Title", p, "Render <color=#ffb020>test</color>", {440, 50}, {0, 60}, 34);
  title->fontStyle = ui::FontStyle::Bold;
  title->color = Color::White();
  ui::Text* info = ui::CreateText("Info", p, "Shadows, ring and <color=red>sparks</color>", {440, 36}, {0, 15}, 24);
  info->color = Color(0.85f, 0.9f, 0.95f, 1);
  ui::Image* barFrame = ui::CreateImage("BarFrame", p, {420, 26}, {0, -30}, {}, Color(0.2f, 0.22f, 0.28f, 1));
  ui::Image* fill = ui::CreateImage("BarFill", &barFrame->transform(), {412, 18}, {0, 0}, {}, Color(0.2f, 0.85f, 0.3f, 1));
  fill->type = ui::Image::Type::Filled;
  fill->fillMethod = ui::Image::FillMethod::Horizontal;
  // The same amount as the label's 65% and the driver's value at time zero, so the bar doesn't
  // jump on the first frame.
  fill->SetFillAmount(0.65f);
  ui::Text* label = ui::CreateText("Boost", p, "BOOST 65%", {420, 30}, {0, -70}, 20);
  label->color = Color(0.75f, 0.8f, 0.85f, 1);

  ui::Button* start = ui::CreateButton("StartButton", root, "START", {220, 70}, {-140, 60});
  // Anchored to the bottom right corner, which is why the offset goes left and up. The locked
  // button lies 240 further left; at a width of 220 that leaves a gap of 20.
  ui::EnsureRect(start->gameObject()).SetAnchors({1, 0}, {1, 0});
  start->gameObject().GetComponent<ui::Image>()->color = Color(1.0f, 0.6f, 0.1f, 1);
  if (ui::Text* t = start->gameObject().GetComponentInChildren<ui::Text>()) {
    t->fontSize = 30;
    t->fontStyle = ui::FontStyle::Bold;
  }
  ui::Button* locked = ui::CreateButton("LockedButton", root, "LOCKED", {220, 70}, {-380, 60});
  ui::EnsureRect(locked->gameObject()).SetAnchors({1, 0}, {1, 0});
  // Shown beside a working button so the two looks can be compared.
  locked->interactable = false;
  if (ui::Text* t = locked->gameObject().GetComponentInChildren<ui::Text>()) t->fontSize = 26;

  // Made last, because it is handed the ring, the particle systems and the UI parts created above.
  GameObject* driverObject = GameObject::Create("RenderTestDriver");
  auto* driver = driverObject->AddComponent<RenderTestDriver>();
  driver->ring = &ring->transform();
  driver->sparks = sparks;
  driver->dust = dust;
  driver->fillBar = fill;
  driver->fillLabel = label;
}

// The lambda ignores the scene it is given, as new objects go into whichever scene is being built.
void RegisterRenderTestScene(int buildIndex) {
  SceneManager::Register(buildIndex, flow::kRenderTestName, [](Scene&) { BuildRenderTestScene(); });
}

}  // namespace content

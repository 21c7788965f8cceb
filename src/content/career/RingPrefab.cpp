// The ring template: the root carries the active-look switch, child 0 is the trigger that
// counts the ring, child 1 the destruction variant (a crate stack, shown in destruction
// levels), child 2 the ring's torus.
#include <memory>

#include "content/career/CareerContent.h"
#include "flow/MatrialHandler.h"
#include "flow/PickUp.h"
#include "flow/Tags.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace content::career {

using namespace cc;

namespace {

struct RingAssets {
  std::shared_ptr<Mesh> torus = MeshBuilders::Torus(kRingRadius, 0.28f, 48, 12);
  // Far off the ring is a thin hoop a few dozen pixels across: fewer segments show the same
  // outline, and a level strings ten or more rings along the course in view at once.
  std::shared_ptr<Mesh> farTorus = MeshBuilders::Torus(kRingRadius, 0.28f, 24, 8);
  std::shared_ptr<Mesh> distantTorus = MeshBuilders::Torus(kRingRadius, 0.28f, 16, 6);
  std::shared_ptr<Mesh> crate = MeshBuilders::Box({1.4f, 1.4f, 1.4f});
  std::shared_ptr<Material> idle, active, crateLook;
  RingAssets() {
    idle = std::make_shared<Material>(ShaderKind::Lit, Color(0.2f, 0.55f, 1.0f, 1));
    idle->name = "RingIdle";
    idle->SetColor("_EmissionColor", Color(0.05f, 0.15f, 0.35f, 1));
    active = std::make_shared<Material>(ShaderKind::Emissive, Color(1.0f, 0.85f, 0.1f, 1));
    active->name = "RingActive";
    active->SetColor("_EmissionColor", Color(0.9f, 0.6f, 0.05f, 1));
    crateLook = std::make_shared<Material>(ShaderKind::Lit, Color(0.85f, 0.2f, 0.15f, 1));
    crateLook->name = "DestructionTarget";
  }
};

const RingAssets& Assets() {
  static const RingAssets assets;
  return assets;
}

GameObject* BuildRing() {
  const RingAssets& a = Assets();
  GameObject* root = GameObject::Create(flow::names::kRingPrefab);
  auto* look = root->AddComponent<MatrialHandler>();

  // The opening is a little smaller than the torus so the car is well inside when it counts.
  GameObject* trigger = GameObject::Create("Trigger", &root->transform());
  auto* box = trigger->AddComponent<BoxCollider>();
  box->SetTrigger(true);
  box->SetCenter({0, kRingCentreHeight, 0});
  box->SetSize({2 * kRingRadius - 0.4f, 2 * kRingRadius - 0.2f, 2.5f});
  trigger->AddComponent<PickUp>();

  GameObject* target = GameObject::Create("DestructionTarget", &root->transform());
  const Vec3 stack[] = {{-0.75f, 0.2f, 0}, {0.75f, 0.2f, 0}, {0, 1.6f, 0}};
  for (const Vec3& at : stack) {
    GameObject* crate = GameObject::Create("Crate", &target->transform());
    crate->AddComponent<MeshFilter>(a.crate);
    crate->AddComponent<MeshRenderer>(a.crateLook);
    crate->transform().SetLocalPosition(at);
  }
  target->SetActive(false);

  GameObject* model = GameObject::Create("RingModel", &root->transform());
  auto* shape = model->AddComponent<MeshFilter>(a.torus);
  shape->AddCoarserMesh(a.farTorus, 45);
  shape->AddCoarserMesh(a.distantTorus, 130);
  model->AddComponent<MeshRenderer>(a.idle);
  model->transform().SetLocalPosition({0, kRingCentreHeight, 0});

  look->ringmaterials = {a.active};
  look->ringsObjects = {model};
  return root;
}

}  // namespace

void RegisterRingPrefab() { Resources::RegisterPrefab(flow::names::kRingPrefab, BuildRing); }

}  // namespace content::career

/*
 * Builds ready-made objects from one shared set of meshes, collision data and a material. The
 * first CreatePrimitive call constructs the whole set through Assets(), whichever type was asked
 * for, and later calls only hand out shared pointers to it. Each call picks the mesh and collider
 * by type, then adds the filter and renderer in the same way for every shape.
 */
#include "platform/primitives/Primitives.h"

#include <memory>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace cc {
namespace {

// The meshes and the material are shared assets: every cube draws the same mesh, as
// every object built from one template does. material() gives an object its own copy.
struct PrimitiveAssets {
  std::shared_ptr<Mesh> cube = MeshBuilders::Box({1, 1, 1});
  // Same radius as SphereCollider's default, which CreatePrimitive relies on; change one and the
  // drawn and solid spheres differ.
  std::shared_ptr<Mesh> sphere = MeshBuilders::Sphere(0.5f);
  std::shared_ptr<Mesh> cylinder = MeshBuilders::Cylinder(0.5f, 2.0f);
  std::shared_ptr<Mesh> plane = MeshBuilders::Plane(10, 10);
  // Members initialise in declaration order, so the meshes must stay declared above the collision
  // copies that dereference them.
  std::shared_ptr<const CollisionMesh> cylinderHull = CollisionFrom(*cylinder);
  std::shared_ptr<const CollisionMesh> planeTriangles = CollisionFrom(*plane);
  std::shared_ptr<Material> material = std::make_shared<Material>(ShaderKind::Lit, Color::White());

  static std::shared_ptr<const CollisionMesh> CollisionFrom(const Mesh& mesh) {
    auto collision = std::make_shared<CollisionMesh>();
    collision->vertices = mesh.vertices;
    collision->indices = mesh.triangles;
    return collision;
  }
};

// Const covers the pointers, not the meshes behind them: editing a shared mesh changes every
// object that draws it.
const PrimitiveAssets& Assets() {
  static const PrimitiveAssets assets;
  return assets;
}

}  // namespace

GameObject* CreatePrimitive(PrimitiveType type) {
  const PrimitiveAssets& a = Assets();
  static constexpr const char* kNames[] = {"Cube", "Sphere", "Cylinder", "Plane"};
  // The enum value indexes kNames, so both must keep the same order.
  GameObject* go = GameObject::Create(kNames[static_cast<int>(type)]);
  std::shared_ptr<Mesh> mesh;
  switch (type) {
    case PrimitiveType::Cube:
      mesh = a.cube;
      go->AddComponent<BoxCollider>();  // 1 m, centred: the defaults
      break;
    case PrimitiveType::Sphere:
      mesh = a.sphere;
      go->AddComponent<SphereCollider>();  // radius 0.5 m, centred: the defaults
      break;
    case PrimitiveType::Cylinder: {
      mesh = a.cylinder;
      auto* collider = go->AddComponent<MeshCollider>();
      collider->SetConvex(true);
      collider->SetMesh(a.cylinderHull);
      break;
    }
    case PrimitiveType::Plane:
      mesh = a.plane;
      go->AddComponent<MeshCollider>()->SetMesh(a.planeTriangles);
      break;
  }
  go->AddComponent<MeshFilter>(mesh);
  go->AddComponent<MeshRenderer>(a.material);
  return go;
}

}  // namespace cc

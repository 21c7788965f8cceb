/*
 * Supplies what sets the garage's further cars apart: their place in the sale order, the
 * proportions of their shells, and the parts bolted on top. The body style in a car's spec drives
 * both the layout and the fittings, through two separate switches that must be kept in step when a
 * style is added. The fittings reach a car through a build hook, and they work out the shell's
 * heights again from the spec, so they depend on the shell being laid out by the same formula.
 */
#include "content/cars/ExtraCars.h"

#include "content/cars/VehicleContent.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace content {

using namespace cc;

// Interleaves the two tables into one list that is built on the first call and kept for the whole
// run. The entries are copies, so a spec from here has a different address from its twin in
// kCarTable; compare names, not pointers. Positions differ too: Mule is 3 in kCarTable but 6 here.
const std::array<CarSpec, kGarageCarCount>& GarageCars() {
  // Cheap cars first, each step up a little dearer; the gem cars sit between them.
  static const std::array<CarSpec, kGarageCarCount> cars{{
      kCarTable[0], kExtraCars[0], kCarTable[1], kExtraCars[1], kCarTable[2], kExtraCars[2], kCarTable[3],
      kExtraCars[3], kCarTable[4], kExtraCars[4], kExtraCars[5], kExtraCars[6], kExtraCars[7], kExtraCars[8],
      kCarTable[5], kExtraCars[9],
  }};
  return cars;
}

// The match is exact and case-sensitive, and the result is a position in the merged garage order,
// not in either source table. An unknown name gives -1, so check it before indexing.
int GarageIndexOf(std::string_view name) {
  const auto& cars = GarageCars();
  for (int i = 0; i < kGarageCarCount; ++i)
    if (name == cars[static_cast<size_t>(i)].name) return i;
  return -1;
}

// Overwrites the shares, roof shape and door count for the styles listed, and leaves lengths and
// heights as the caller set them. The spoiler and roll bar flags are only ever switched on here,
// so a layout reused from another car would keep its old ones. Styles of the first six cars fall
// through to the default and stay untouched.
void ExtraLayout(const CarSpec& entry, BodyLayout& b) {
  switch (entry.style) {
    case BodyStyle::Microcar:  // a tall bubble with almost no nose or tail
      b.hoodShare = 0.12f, b.trunkShare = 0.05f, b.roofWidth = 0.9f, b.roofLength = 0.85f, b.roofShift = -0.05f;
      b.doors = 2;
      break;
    case BodyStyle::Roadster:  // long hood, low screen, tiny cabin set far back
      b.hoodShare = 0.38f, b.trunkShare = 0.16f, b.roofWidth = 0.9f, b.roofLength = 0.3f, b.roofShift = -0.2f;
      b.doors = 2;
      break;
    case BodyStyle::Van:  // a box: short nose, the cabin runs to the back
      // Hood and trunk take 0.14 of the length together, which leaves 0.86 of it between them for
      // the load space.
      b.hoodShare = 0.12f, b.trunkShare = 0.02f, b.roofWidth = 0.97f, b.roofLength = 0.95f, b.roofShift = -0.02f;
      b.doors = 2;
      break;
    case BodyStyle::Jeep:  // upright and square
      b.hoodShare = 0.24f, b.trunkShare = 0.04f, b.roofWidth = 0.96f, b.roofLength = 0.92f, b.roofShift = -0.04f;
      b.doors = 4;
      break;
    case BodyStyle::Buggy:  // open tub under a roll cage
      b.hoodShare = 0.2f, b.trunkShare = 0.2f, b.roofWidth = 0.7f, b.roofLength = 0.5f, b.roofShift = -0.1f;
      b.doors = 2, b.rollBar = true;
      break;
    case BodyStyle::Wagon:  // the roof carries on to the tail
      b.hoodShare = 0.25f, b.trunkShare = 0.05f, b.roofWidth = 0.88f, b.roofLength = 0.88f, b.roofShift = -0.06f;
      b.doors = 4;
      break;
    case BodyStyle::Wedge:  // a flat doorstop with a long sloping nose
      b.hoodShare = 0.4f, b.trunkShare = 0.18f, b.roofWidth = 0.74f, b.roofLength = 0.35f, b.roofShift = -0.12f;
      b.doors = 2, b.spoiler = true;
      break;
    case BodyStyle::Limousine:  // a long cabin with four doors and a formal roof
      b.hoodShare = 0.22f, b.trunkShare = 0.15f, b.roofWidth = 0.86f, b.roofLength = 0.78f, b.roofShift = -0.05f;
      b.doors = 4;
      break;
    case BodyStyle::Monster:  // a pickup on giant tyres
      // A zero shift keeps the roof centred over the cabin's base, unlike the other styles here,
      // which move it back.
      b.hoodShare = 0.24f, b.trunkShare = 0.32f, b.roofWidth = 0.9f, b.roofLength = 0.8f, b.roofShift = 0;
      b.doors = 2, b.rollBar = true;
      break;
    case BodyStyle::Coupe:  // a fastback: the roof slopes into the tail
      b.hoodShare = 0.3f, b.trunkShare = 0.1f, b.roofWidth = 0.72f, b.roofLength = 0.4f, b.roofShift = -0.22f;
      b.doors = 2, b.spoiler = true;
      break;
    default: break;
  }
}

namespace {

// Creates one child object at a place given in the car's own space. It gets a mesh and a material
// but no collider, and it is not entered in the part lists of CarParts, so a fitting adds nothing
// to the collision shape or to the lists the damage model is filled from.
void Fitting(Transform& parent, const char* name, const std::shared_ptr<Mesh>& mesh, const Vec3& at,
             const std::shared_ptr<Material>& material, const Quat& rotation = Quat(1, 0, 0, 0)) {
  GameObject* go = GameObject::Create(name, &parent);
  go->transform().SetLocalPosition(at);
  go->transform().SetLocalRotation(rotation);
  go->AddComponent<MeshFilter>(mesh);
  go->AddComponent<MeshRenderer>(material);
}

// Bars over the cabin: two hoops and the rails joining them.
void RollCage(Transform& car, const CarSpec& e, float deck, const std::shared_ptr<Material>& metal) {
  const float top = deck + e.cabinHeight + 0.12f, halfW = e.width * 0.38f;
  // The hoops stand 0.2 of the length apart, and the rails below are exactly that long and centred
  // at -0.02, midway between -0.12 and 0.08. Moving a hoop means changing the rail's length and
  // centre as well.
  for (float z : {-e.length * 0.12f, e.length * 0.08f}) {
    Fitting(car, "CageHoop", MeshBuilders::Box(Vec3(halfW * 2, 0.07f, 0.07f)), Vec3(0, top, z), metal);
    for (float x : {-halfW, halfW})
      Fitting(car, "CagePost", MeshBuilders::Box(Vec3(0.07f, top - deck, 0.07f)), Vec3(x, (top + deck) * 0.5f, z), metal);
  }
  for (float x : {-halfW, halfW})
    Fitting(car, "CageRail", MeshBuilders::Box(Vec3(0.07f, 0.07f, e.length * 0.2f)), Vec3(x, top, -e.length * 0.02f), metal);
}

void AddFittings(CarParts& parts) {
  const CarSpec& e = *parts.entry;
  Transform& car = parts.root->transform();
  // The shell's deck height as PlayerCars lays it out (floor a third of a wheel below the axles).
  const float floorY = 0.18f - 0.25f * 0.6f - e.wheelRadius * 0.3f;
  // Body and cabin heights stack up from the floor. With a wheel radius of 0.4, a body of 0.62 and
  // a cabin of 0.52, the floor is at -0.09, the deck at 0.53 and the roof at 1.05. If the shell's
  // own floor formula changes, this one must follow, or the fittings will float or sink in.
  const float deck = floorY + e.bodyHeight;
  const float roof = deck + e.cabinHeight;
  auto trim = std::make_shared<Material>(ShaderKind::Lit, e.trim);
  trim->SetFloat("_Glossiness", 0.6f);
  auto chrome = std::make_shared<Material>(ShaderKind::Lit, Color(0.8f, 0.82f, 0.85f));
  chrome->SetFloat("_Glossiness", 0.9f);
  chrome->SetFloat("_Metallic", 0.7f);
  auto lamp = std::make_shared<Material>(ShaderKind::Emissive, Color(1, 0.95f, 0.75f));
  lamp->SetColor("_EmissionColor", Color(1, 0.9f, 0.6f));
  // The car's origin is at mid-length, so the nose is at +front and the tail at -front.
  const float front = e.length * 0.5f;
  switch (e.style) {
    case BodyStyle::Microcar:
      // The quarter turn about x points the wheel's axis along the car, and the 0.07 offset is
      // half its thickness, so its inner face just touches the tail.
      Fitting(car, "SpareWheel", MeshBuilders::Cylinder(0.26f, 0.14f), Vec3(0, deck - 0.1f, -front - 0.07f), trim,
              Euler(90, 0, 0));
      break;
    case BodyStyle::Roadster:
      Fitting(car, "RollHoop", MeshBuilders::Box(Vec3(e.width * 0.6f, 0.06f, 0.06f)), Vec3(0, roof + 0.12f, -e.length * 0.12f), chrome);
      Fitting(car, "Windbreak", MeshBuilders::Box(Vec3(e.width * 0.5f, 0.22f, 0.03f)), Vec3(0, roof, -e.length * 0.16f), trim);
      break;
    case BodyStyle::Van:
      Fitting(car, "RoofRack", MeshBuilders::Box(Vec3(e.width * 0.8f, 0.05f, e.length * 0.6f)), Vec3(0, roof + 0.08f, -0.2f), trim);
      // Centred between floor and roof but shorter than that span by a tenth of the cabin height,
      // so it stops a little short of both ends.
      Fitting(car, "Ladder", MeshBuilders::Box(Vec3(0.32f, e.bodyHeight + e.cabinHeight * 0.9f, 0.04f)),
              Vec3(e.width * 0.3f, (floorY + roof) * 0.5f, -front - 0.03f), chrome);
      break;
    case BodyStyle::Jeep:
      Fitting(car, "BullBar", MeshBuilders::Box(Vec3(e.width * 0.8f, 0.35f, 0.08f)), Vec3(0, deck - 0.15f, front + 0.1f), chrome);
      Fitting(car, "LightBar", MeshBuilders::Box(Vec3(e.width * 0.7f, 0.08f, 0.12f)), Vec3(0, roof + 0.07f, e.length * 0.12f), lamp);
      Fitting(car, "SpareWheel", MeshBuilders::Cylinder(e.wheelRadius, 0.24f), Vec3(0, deck, -front - 0.13f), trim, Euler(90, 0, 0));
      Fitting(car, "Snorkel", MeshBuilders::Box(Vec3(0.09f, e.cabinHeight + 0.2f, 0.09f)),
              Vec3(e.width * 0.5f + 0.02f, deck + e.cabinHeight * 0.5f, e.length * 0.18f), trim);
      break;
    case BodyStyle::Buggy:
      RollCage(car, e, deck, chrome);
      Fitting(car, "Engine", MeshBuilders::Box(Vec3(0.7f, 0.35f, 0.6f)), Vec3(0, deck + 0.1f, -front + 0.45f), chrome);
      break;
    case BodyStyle::Wagon:
      Fitting(car, "RoofRails", MeshBuilders::Box(Vec3(e.width * 0.7f, 0.05f, e.length * 0.45f)), Vec3(0, roof + 0.05f, -0.3f), chrome);
      // The box's underside is at roof + 0.07 and the rails' top at roof + 0.075, so it sits on
      // them with a slight overlap and no visible gap.
      Fitting(car, "RoofBox", MeshBuilders::Box(Vec3(e.width * 0.45f, 0.22f, e.length * 0.32f)), Vec3(0, roof + 0.18f, -0.35f), trim);
      break;
    case BodyStyle::Wedge:
      Fitting(car, "Louvres", MeshBuilders::Box(Vec3(e.width * 0.6f, 0.04f, 0.5f)), Vec3(0, deck + 0.05f, -e.length * 0.3f), trim);
      Fitting(car, "PopUpLamps", MeshBuilders::Box(Vec3(e.width * 0.75f, 0.08f, 0.12f)), Vec3(0, deck + 0.04f, front - 0.35f), lamp);
      break;
    case BodyStyle::Limousine:
      Fitting(car, "Flag", MeshBuilders::Box(Vec3(0.02f, 0.3f, 0.02f)), Vec3(e.width * 0.42f, deck + 0.15f, front - 0.25f), chrome);
      // Being 2 cm wider than the body, the strip stands out 1 cm on each side; its top edge is
      // level with the deck.
      Fitting(car, "ChromeStrip", MeshBuilders::Box(Vec3(e.width + 0.02f, 0.04f, e.length * 0.8f)), Vec3(0, deck - 0.02f, 0), chrome);
      break;
    case BodyStyle::Monster:
      RollCage(car, e, deck, trim);
      // The pipes are left unrotated, so they stand upright, from 0.3 m below the roof line to 0.7
      // m above it.
      for (float x : {-e.width * 0.5f, e.width * 0.5f})
        Fitting(car, "Exhaust", MeshBuilders::Cylinder(0.07f, 1.0f), Vec3(x * 0.85f, roof + 0.2f, -e.length * 0.05f), chrome);
      Fitting(car, "LightBar", MeshBuilders::Box(Vec3(e.width * 0.8f, 0.1f, 0.12f)), Vec3(0, roof + 0.2f, e.length * 0.1f), lamp);
      break;
    case BodyStyle::Coupe:
      Fitting(car, "Diffuser", MeshBuilders::Box(Vec3(e.width * 0.8f, 0.08f, 0.3f)), Vec3(0, floorY + 0.05f, -front + 0.1f), trim);
      Fitting(car, "Splitter", MeshBuilders::Box(Vec3(e.width * 0.9f, 0.04f, 0.25f)), Vec3(0, floorY + 0.04f, front), trim);
      break;
    default: break;
  }
}

}  // namespace

void RegisterCarFittings() {
  // The flag makes repeated calls harmless: a second hook would put every fitting on the car
  // twice.
  static bool registered = false;
  if (registered) return;
  registered = true;
  AddCarBuildHook(AddFittings);
}

}  // namespace content

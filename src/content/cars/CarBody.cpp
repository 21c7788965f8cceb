/*
 * Builds a car body from one layout: painted shell, detachable panels, glass and lamps as child
 * objects, plus convex collision pieces and the materials they wear. BuildBody derives the part
 * sizes from the layout and shapes some panels in car space, so neighbouring parts share the same
 * lines. It returns the parts with the cabin's centre and length, which BuildDentableHull reads,
 * so the body has to be built before the hull. Car space has x to the right, y up and z towards
 * the nose, with x and z measured from the car's middle.
 */
#include "content/cars/CarBody.h"

#include <cmath>

#include "content/cars/CarMeshes.h"
#include "platform/core/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace content {

using namespace cc;

namespace {

GameObject* AddMesh(Transform& parent, const char* name, std::shared_ptr<Mesh> mesh,
                    const std::shared_ptr<Material>& material, const Vec3& position,
                    const Quat& rotation = kQuatIdentity) {
  GameObject* go = GameObject::Create(name, &parent);
  go->transform().SetLocalPosition(position);
  go->transform().SetLocalRotation(rotation);
  go->AddComponent<MeshFilter>(std::move(mesh));
  go->AddComponent<MeshRenderer>(material);
  return go;
}

// A thin pane across a sloped face: `dy` up and `dz` along the car between its bottom
// and top edges, `width` across.
struct Slope {
  float length;
  float angle;  // degrees about the car's x axis
};
// The angle is measured from upright, so a vertical pane gives 0 and a top edge nearer the nose a
// positive angle. A rise of 0.5 with the top 0.5 further back gives a length of 0.707 and -45
// degrees.
Slope SlopeOf(float dy, float dz) {
  return {std::sqrt(dy * dy + dz * dz), std::atan2(dz, dy) * kRad2Deg};
}

// Shapes a panel built at `offset` (car space) to the shell's lines: the bonnet slopes down
// towards the nose and the sides open into arches round the wheels. Only the looks change;
// the hull colliders stay boxes, so the car drives exactly as before.
void ShapePanel(Mesh& mesh, const Vec3& offset, const BodyLayout& layout, float deck, float hoodStart) {
  const float nose = layout.length * 0.5f;
  for (Vec3& v : mesh.vertices) {
    // Working in car space makes the body and the hood bend alike, though their meshes have
    // different origins.
    Vec3 p = v + offset;
    if (p.z > hoodStart && layout.bonnetDrop > 0) {
      // Runs from 0 at the hood's rear edge to 1 at the car's full half length. The body ends 0.25
      // m short of that, so its front edge gets less than the whole drop. The floor of 0.1 keeps
      // the divisor above zero.
      const float along = Clamp01((p.z - hoodStart) / std::max(nose - hoodStart, 0.1f));
      const float high = Clamp01((p.y - layout.floorY) / std::max(deck - layout.floorY, 0.1f));
      // Squaring starts the slope level, without a crease at the hood line: halfway along, a 0.08
      // drop lowers the deck by 0.02. The height factor leaves the underside in place.
      p.y -= layout.bonnetDrop * along * along * high;
    }
    if (layout.archRadius > 0 && std::abs(p.x) > layout.wheelInnerX) {
      for (float axle : {layout.frontAxleZ, layout.rearAxleZ}) {
        const float dz = p.z - axle;
        // Beyond the radius the square root below would be of a negative number.
        if (std::abs(dz) >= layout.archRadius) continue;
        const float arch = layout.wheelCentreY + std::sqrt(layout.archRadius * layout.archRadius - dz * dz);
        // Vertices are raised to the arch and never lowered, so metal above the wheel stays put.
        // With a radius of 0.4, a vertex 0.24 from the axle rises to at least 0.32 above the
        // wheel's centre.
        if (p.y < arch) p.y = arch;
      }
    }
    v = p - offset;
  }
  // Normals and bounds follow from the vertices, so they are recomputed after the last one has
  // moved.
  mesh.RecalculateNormals();
  mesh.RecalculateBounds();
  mesh.MarkDirty();
}

}  // namespace

// Returns eight colliders in a fixed order: left front, middle and rear, the same on the right,
// then the cabin's left and right halves.
std::vector<MeshCollider*> BuildDentableHull(GameObject& root, const BodyLayout& layout, const BuiltBody& body) {
  std::vector<MeshCollider*> pieces;
  // The lower edge at the very nose and tail sits this much above the underside: a crash
  // into a wall meets the car's face above the height that counts as a ground scrape.
  constexpr float kChamfer = 0.12f;
  // `end` is 1 for a nose piece, -1 for a tail piece and 0 for one with no chamfer. Vertices are
  // stored in car space and the piece's object is given no offset of its own; moving it as well
  // would count `centre` twice.
  auto piece = [&](const char* name, const Vec3& size, const Vec3& centre, const glm::ivec3& cells, int end) {
    GameObject* go = GameObject::Create(name, &root.transform());
    auto box = MeshBuilders::Box(size, cells);
    auto shape = std::make_shared<CollisionMesh>();
    shape->vertices.reserve(box->vertices.size());
    for (Vec3 v : box->vertices) {
      // Multiplying z by `end` lets one test find the outer face at either end; the small
      // tolerance absorbs float rounding.
      if (end != 0 && v.y < -size.y * 0.5f + 1e-4f && v.z * static_cast<float>(end) > size.z * 0.5f - 1e-4f)
        v.y += kChamfer;
      shape->vertices.push_back(v + centre);
    }
    shape->indices = box->triangles;
    auto* collider = go->AddComponent<MeshCollider>();
    collider->SetConvex(true);
    collider->SetMesh(shape);
    pieces.push_back(collider);
  };
  // Lower body: front, middle and rear on each side.
  const float width = layout.width - 0.06f, length = layout.length - 0.05f, height = layout.bodyHeight;
  const float y = layout.floorY + height * 0.5f;
  const float thirds = length / 3;
  static const char* kLower[2][3] = {{"Hull FL", "Hull ML", "Hull RL"}, {"Hull FR", "Hull MR", "Hull RR"}};
  for (int side = 0; side < 2; ++side) {
    const float x = (side == 0 ? -0.25f : 0.25f) * width;
    for (int region = 0; region < 3; ++region) {
      // Regions 0, 1 and 2 lie at +1, 0 and -1 thirds, so the same 1 - region also serves as
      // `end`. A 4.4 m car gives centres at 1.45, 0 and -1.45.
      const float z = (1 - region) * thirds;
      piece(kLower[side][region], Vec3(width * 0.5f, height, thirds), Vec3(x, y, z), {3, 2, 4}, 1 - region);
    }
  }
  // Cabin: left and right halves, inside the sloped glass.
  const Vec3 cabinSize(layout.width - 0.2f, layout.cabinHeight, body.cabinLength * 0.85f);
  for (int side = 0; side < 2; ++side) {
    const float x = (side == 0 ? -0.25f : 0.25f) * cabinSize.x;
    // The cabin's underside lies at deck height, exactly on top of the lower pieces.
    piece(side == 0 ? "Hull CabinL" : "Hull CabinR", Vec3(cabinSize.x * 0.5f, cabinSize.y, cabinSize.z),
          body.cabinCentre + Vec3(x, 0, 0), {3, 2, 4}, 0);
  }
  return pieces;
}

std::shared_ptr<Material> MakeMaterial(const Color& color, float gloss, float metallic) {
  auto m = std::make_shared<Material>(ShaderKind::Lit, color);
  m->SetFloat("_Glossiness", gloss);
  m->SetFloat("_Metallic", metallic);
  return m;
}

std::shared_ptr<Material> MakeGlass(bool broken) {
  auto m = std::make_shared<Material>(ShaderKind::Transparent,
                                      broken ? Color(0.85f, 0.88f, 0.9f, 0.75f) : Color(0.25f, 0.35f, 0.45f, 0.45f));
  m->name = broken ? "Cracked glass" : "Glass";
  m->doubleSided = true;
  m->SetFloat("_Glossiness", broken ? 0.2f : 0.95f);
  return m;
}

// The base colour is half the glow and the emission the full glow, so a glow of (1, 0.2, 0.2) sits
// on a base of (0.5, 0.1, 0.1).
std::shared_ptr<Material> MakeLamp(const Color& glow) {
  auto m = std::make_shared<Material>(ShaderKind::Emissive, Color(glow.r * 0.5f, glow.g * 0.5f, glow.b * 0.5f, 1));
  m->SetColor("_EmissionColor", glow);
  return m;
}

BuiltBody BuildBody(GameObject& root, const BodyLayout& layout, const BodyLooks& looks) {
  BuiltBody out;
  Transform& car = root.transform();
  const float L = layout.length, W = layout.width, Hb = layout.bodyHeight, Hc = layout.cabinHeight;
  const float y0 = layout.floorY, deck = y0 + Hb;
  // Leaves 0.25 m at each end, exactly the depth of a bumper.
  const float tubLength = L - 0.5f;
  const float hoodLength = L * layout.hoodShare, trunkLength = L * layout.trunkShare;
  // The cabin takes what hood and trunk leave, so their shares must add up to less than tubLength
  // / L. At L = 4.4 with shares 0.25 and 0.2: 3.9 - 1.1 - 0.88 = 1.92.
  const float cabinLength = tubLength - hoodLength - trunkLength;
  const float cabinZ = ((tubLength * 0.5f - hoodLength) + (-tubLength * 0.5f + trunkLength)) * 0.5f;
  const float cabinWidth = W - 0.14f;
  out.deckY = deck;
  out.cabinLength = cabinLength;
  out.cabinCentre = Vec3(0, deck + Hc * 0.5f, cabinZ);
  // Records the part's mesh filter in `meshes` and hands the object back, so it can wrap an
  // AddMesh call. Spoiler posts and lamps skip it and stay out of that list.
  auto keep = [&out](GameObject* go) {
    out.meshes.push_back(go->GetComponent<MeshFilter>());
    return go;
  };

  const float hoodStart = tubLength * 0.5f - hoodLength;
  // `at` must be the position the part is then placed at, or the slope and arches land in the
  // wrong place.
  auto shaped = [&](std::shared_ptr<Mesh> mesh, const Vec3& at) {
    ShapePanel(*mesh, at, layout, deck, hoodStart);
    return mesh;
  };
  out.body = keep(AddMesh(car, "Body", shaped(carmesh::Panel(Vec3(W - 0.08f, Hb, tubLength)), Vec3(0, y0 + Hb * 0.5f, 0)),
                          looks.paint, Vec3(0, y0 + Hb * 0.5f, 0)));
  out.cabin = keep(AddMesh(car, "Cabin",
                           carmesh::Cabin(Vec3(cabinWidth, Hc, cabinLength), layout.roofWidth, layout.roofLength,
                                          layout.roofShift),
                           looks.paint, out.cabinCentre));

  // Panels that come off.
  {
    const Vec3 hoodAt(0, deck + 0.025f, tubLength * 0.5f - hoodLength * 0.5f);
    GameObject* hood = keep(AddMesh(car, "Hood", shaped(carmesh::Panel(Vec3(W - 0.14f, 0.05f, hoodLength)), hoodAt),
                                    looks.paint, hoodAt));
    // The last value is a point in the panel's own frame: here the hood's rear edge, for the trunk
    // and doors their front edge, for the bumpers their left end.
    out.panels.push_back({hood, HingeKind::Hood, Vec3(0, 0, -hoodLength * 0.5f)});
    GameObject* trunk = keep(AddMesh(car, "Trunk", carmesh::Panel(Vec3(W - 0.14f, 0.05f, trunkLength)), looks.paint,
                                     Vec3(0, deck + 0.025f, -tubLength * 0.5f + trunkLength * 0.5f)));
    out.panels.push_back({trunk, HingeKind::Trunk, Vec3(0, 0, trunkLength * 0.5f)});
    if (layout.spoiler) {
      keep(AddMesh(trunk->transform(), "Spoiler", carmesh::Panel(Vec3(W - 0.3f, 0.05f, 0.32f)), looks.trim,
                   Vec3(0, 0.28f, -trunkLength * 0.5f + 0.2f)));
      // The posts run from 0.01 to 0.27 above the trunk's middle, so their ends sink slightly into
      // the lid and the spoiler and leave no gap.
      for (float side : {-1.0f, 1.0f})
        AddMesh(trunk->transform(), "Spoiler post", carmesh::Panel(Vec3(0.05f, 0.26f, 0.12f)), looks.trim,
                Vec3(side * (W * 0.5f - 0.35f), 0.14f, -trunkLength * 0.5f + 0.2f));
    }
    for (int end = 0; end < 2; ++end) {
      const float z = (end == 0 ? 1.0f : -1.0f) * (L * 0.5f - 0.125f);
      GameObject* bumper = keep(AddMesh(car, end == 0 ? "FrontBumper" : "RearBumper",
                                        carmesh::Panel(Vec3(W, 0.24f, 0.25f)), looks.trim, Vec3(0, y0 + 0.17f, z)));
      out.panels.push_back({bumper, end == 0 ? HingeKind::BumperFront : HingeKind::BumperRear, Vec3(-W * 0.5f, 0, 0)});
    }
    const auto& doorPaint = looks.doorPaint ? looks.doorPaint : looks.paint;
    const int perSide = layout.doors >= 4 ? 2 : 1;
    // A 1.92 m cabin gets two 0.94 m doors a side with 2 cm between them, or a single 1.44 m door.
    const float doorLength = perSide == 2 ? cabinLength * 0.5f - 0.02f : cabinLength * 0.75f;
    for (int side = 0; side < 2; ++side) {
      // Puts the door's inner face flush with the body's side, which is 0.04 m in from W / 2.
      const float x = (side == 0 ? -1.0f : 1.0f) * (W * 0.5f - 0.01f);
      for (int d = 0; d < perSide; ++d) {
        // A single door sits a tenth of the cabin forward, which brings its front edge just short
        // of the cabin's front.
        float z = cabinZ + cabinLength * 0.1f;
        if (perSide == 2) z = cabinZ + (d == 0 ? 1.0f : -1.0f) * cabinLength * 0.25f;
        static const char* kNames[2][2] = {{"DoorFL", "DoorRL"}, {"DoorFR", "DoorRR"}};
        const Vec3 doorAt(x, y0 + Hb * 0.52f, z);
        GameObject* door = keep(AddMesh(car, kNames[side][d], shaped(carmesh::Panel(Vec3(0.06f, Hb * 0.8f, doorLength)), doorAt),
                                        doorPaint, doorAt));
        out.panels.push_back({door, side == 0 ? HingeKind::DoorLeft : HingeKind::DoorRight,
                              Vec3(0, 0, doorLength * 0.5f)});
      }
    }
  }

  // Glass.
  {
    const float front = cabinZ + cabinLength * 0.5f;
    // The roof is the cabin's base scaled by roofLength and then slid by roofShift, so the screen
    // and rear window can slope differently.
    const float frontTop = cabinZ + cabinLength * 0.5f * layout.roofLength + layout.roofShift;
    const float back = cabinZ - cabinLength * 0.5f;
    const float backTop = cabinZ - cabinLength * 0.5f * layout.roofLength + layout.roofShift;
    const float midWidth = cabinWidth * (1 + layout.roofWidth) * 0.5f * 0.9f;
    const float midY = deck + Hc * 0.5f;
    const Slope ahead = SlopeOf(Hc, frontTop - front);
    const Quat aheadTilt = AngleAxis(ahead.angle, kVecRight);
    // The 0.02 offset is turned with the pane, pushing it straight out from the sloped cabin face
    // so it isn't buried in the paint. The rear window subtracts it because outward there is
    // towards the tail.
    out.glass.push_back(keep(AddMesh(car, "Windscreen", carmesh::Panel(Vec3(midWidth, ahead.length * 0.85f, 0.03f)),
                                     looks.glass, Vec3(0, midY, (front + frontTop) * 0.5f) + aheadTilt * Vec3(0, 0, 0.02f),
                                     aheadTilt)));
    const Slope behind = SlopeOf(Hc, backTop - back);
    const Quat behindTilt = AngleAxis(behind.angle, kVecRight);
    out.glass.push_back(keep(AddMesh(car, "RearWindow", carmesh::Panel(Vec3(midWidth, behind.length * 0.8f, 0.03f)),
                                     looks.glass, Vec3(0, midY, (back + backTop) * 0.5f) - behindTilt * Vec3(0, 0, 0.02f),
                                     behindTilt)));
    const float bottomX = cabinWidth * 0.5f, topX = bottomX * layout.roofWidth;
    const float sideSlant = std::sqrt((topX - bottomX) * (topX - bottomX) + Hc * Hc);
    // Lean from upright in degrees, zero when the roof is as wide as the base. Half widths of 0.83
    // and 0.664 under a 0.5 m cabin give about 18.
    const float roll = std::asin((bottomX - topX) / sideSlant) * kRad2Deg;
    const float paneLength = cabinLength * (1 + layout.roofLength) * 0.5f * 0.78f;
    for (int side = 0; side < 2; ++side) {
      const float s = side == 0 ? -1.0f : 1.0f;
      const Quat lean = AngleAxis(s * roll, kVecForward);
      // The pane sits at mid height, hence the average of the two half widths and half of the
      // roof's shift.
      out.glass.push_back(keep(AddMesh(car, side == 0 ? "WindowLeft" : "WindowRight",
                                       carmesh::Panel(Vec3(0.03f, sideSlant * 0.7f, paneLength)), looks.glass,
                                       Vec3(s * ((bottomX + topX) * 0.5f + 0.02f), midY, cabinZ + layout.roofShift * 0.5f),
                                       lean)));
    }
  }

  // Lamps.
  for (int side = 0; side < 2; ++side) {
    // Lamps are children of the body, so positions count from its middle: Hb * 0.5 - 0.14 is 14 cm
    // below the deck.
    const float x = (side == 0 ? -1.0f : 1.0f) * (W * 0.5f - 0.32f);
    AddMesh(out.body->transform(), "HeadLamp", carmesh::Panel(Vec3(0.32f, 0.12f, 0.04f)), looks.headLamps,
            Vec3(x, Hb * 0.5f - 0.14f, tubLength * 0.5f + 0.02f));
    AddMesh(out.body->transform(), "TailLamp", carmesh::Panel(Vec3(0.3f, 0.12f, 0.04f)), looks.tailLamps,
            Vec3(x, Hb * 0.5f - 0.14f, -tubLength * 0.5f - 0.02f));
  }
  return out;
}

}  // namespace content

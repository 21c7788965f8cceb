#include "content/cars/CarLights.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleParts.h"

namespace content {

using namespace cc;

namespace {

// ---------------------------------------------------------------------------------------
// Lamp units

// Shades of the housing's parts, as vertex colours on one chrome material.
constexpr Color kBezel{0.07f, 0.07f, 0.08f, 1};
constexpr Color kCavity{0.55f, 0.56f, 0.58f, 1};
constexpr Color kReflector{1, 1, 1, 1};
constexpr Color kHeadBack{0.22f, 0.23f, 0.25f, 1};
constexpr Color kTailBack{0.42f, 0.05f, 0.05f, 1};
constexpr Color kTailReflector{0.85f, 0.16f, 0.12f, 1};
constexpr Color kReverse{0.4f, 0.4f, 0.42f, 1};  // the lens; its glow adds on top
constexpr Color kReversingUnlit{0.12f, 0.12f, 0.12f, 1};

// Builds one lamp's shapes in the lamp's own space: x across the car, y up and `depth`
// measured out of the body (along +z at the front, -z at the back).
struct LampShape {
  float out = 1;
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();

  Vec3 At(const Vec2& xy, float depth) const { return {xy.x, xy.y, out * depth}; }
  void Tri(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& facing, const Color& colour) {
    Mesh& m = *mesh;
    Vec3 n = Normalized(Cross(b - a, c - a));
    const bool flip = Dot(n, facing) < 0;
    if (flip) n = -n;
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (const Vec3& p : {a, b, c}) {
      m.vertices.push_back(p);
      m.normals.push_back(n);
      m.uv.emplace_back(0.0f, 0.0f);
      m.colors.push_back(colour);
    }
    // Front faces: b-a x c-a points out of the face.
    if (flip) m.triangles.insert(m.triangles.end(), {base, base + 2, base + 1});
    else m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2});
  }
  void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& facing, const Color& colour) {
    Tri(a, b, c, facing, colour);
    Tri(a, c, d, facing, colour);
  }
  /// The band between two outlines of the same length at depths `d0` and `d1`, facing
  /// `facing` or, when `towardsAxis`, the outline's middle.
  void Band(const std::vector<Vec2>& outer, float d0, const std::vector<Vec2>& inner, float d1, const Color& colour,
            float facingOut, bool towardsAxis = false, const Vec2& axis = Vec2(0)) {
    const size_t n = outer.size();
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      const Vec3 a = At(outer[i], d0), b = At(outer[j], d0), c = At(inner[j], d1), d = At(inner[i], d1);
      const Vec2 mid = (outer[i] + outer[j]) * 0.5f;
      Vec3 facing(0, 0, out * facingOut);
      if (towardsAxis) facing += Vec3(axis.x - mid.x, axis.y - mid.y, 0) * 4.0f;
      Quad(a, b, c, d, facing, colour);
    }
  }
  /// A flat or domed disc filling `outline` round `centre`, its rim at `depth`, its middle
  /// `dome` further out.
  void Disc(const std::vector<Vec2>& outline, const Vec2& centre, float depth, float dome, const Color& colour) {
    const Vec3 middle = At(centre, depth + dome);
    for (size_t i = 0; i < outline.size(); ++i) {
      const size_t j = (i + 1) % outline.size();
      Tri(At(outline[i], depth), At(outline[j], depth), middle, Vec3(0, 0, out), colour);
    }
  }
};

// A rectangle `w` x `h` round `centre` with corners rounded by `r`, as a closed outline.
std::vector<Vec2> RoundedRect(const Vec2& centre, float w, float h, float r, int perCorner = 3) {
  r = std::clamp(r, 0.0f, std::min(w, h) * 0.5f - 1e-4f);
  const Vec2 corners[4] = {{w * 0.5f - r, h * 0.5f - r}, {-w * 0.5f + r, h * 0.5f - r}, {-w * 0.5f + r, -h * 0.5f + r},
                           {w * 0.5f - r, -h * 0.5f + r}};
  std::vector<Vec2> out;
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k <= perCorner; ++k) {
      const float a = (90.0f * static_cast<float>(c) + 90.0f * static_cast<float>(k) / static_cast<float>(perCorner)) * kDeg2Rad;
      out.push_back(centre + corners[c] + Vec2(std::cos(a), std::sin(a)) * r);
    }
  return out;
}

std::vector<Vec2> Circle(const Vec2& centre, float r, int segments) {
  std::vector<Vec2> out;
  for (int k = 0; k < segments; ++k) {
    const float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(segments);
    out.push_back(centre + Vec2(std::cos(a), std::sin(a)) * r);
  }
  return out;
}

// Depths of a unit, metres out of the lamp piece's middle (the body's face is at -0.02).
constexpr float kBezelFront = 0.016f, kBuried = -0.035f, kCavityBack = -0.03f;

// The housing every unit shares: a dark bezel proud of the body round a cavity whose walls
// are chrome.
void Housing(LampShape& s, float w, float h, const Color& back) {
  const float r = h * 0.42f;
  const std::vector<Vec2> outer = RoundedRect(Vec2(0), w + 0.05f, h + 0.05f, r + 0.025f);
  const std::vector<Vec2> inner = RoundedRect(Vec2(0), w, h, r);
  s.Band(outer, kBezelFront, inner, kBezelFront, kBezel, 1);
  // The bezel's outside, running back into the body.
  for (size_t i = 0; i < outer.size(); ++i) {
    const size_t j = (i + 1) % outer.size();
    const Vec2 mid = (outer[i] + outer[j]) * 0.5f;
    s.Quad(s.At(outer[i], kBezelFront), s.At(outer[j], kBezelFront), s.At(outer[j], kBuried), s.At(outer[i], kBuried),
           Vec3(mid.x, mid.y, 0), kBezel);
  }
  s.Band(inner, kBezelFront, inner, kCavityBack, kCavity, 0, /*towardsAxis=*/true);
  s.Disc(inner, Vec2(0), kCavityBack, 0, back);
}

// A reflector bowl: chrome narrowing from its rim into the cavity, round a lens.
void Bowl(LampShape& s, const Vec2& centre, float radius, const Color& chrome = kReflector) {
  const std::vector<Vec2> rim = Circle(centre, radius, 12), throat = Circle(centre, radius * 0.4f, 12);
  s.Band(rim, kCavityBack + 0.028f, throat, kCavityBack + 0.004f, chrome, 1, /*towardsAxis=*/true, centre);
}

struct LampMeshes {
  std::shared_ptr<Mesh> lens, housing;
  std::shared_ptr<Mesh> reversing;  // tail lamps only
};

// Head lamp: twin projector lenses in chrome bowls over a running-light strip.
LampMeshes HeadUnit(float w, float h) {
  LampShape lens, housing;
  Housing(housing, w, h, kHeadBack);
  const float radius = std::min(h * 0.36f, w * 0.2f);
  for (float x : {-w * 0.22f, w * 0.22f}) {
    const Vec2 centre(x, h * 0.1f);
    Bowl(housing, centre, radius);
    lens.Disc(Circle(centre, radius * 0.45f, 10), centre, kCavityBack + 0.01f, 0.014f, Color::White());
  }
  lens.Disc(RoundedRect(Vec2(0, -h * 0.38f), w * 0.84f, h * 0.12f, h * 0.05f, 2), Vec2(0, -h * 0.38f), kBezelFront - 0.008f,
            0.002f, Color::White());
  return {lens.mesh, housing.mesh, nullptr};
}

// Tail lamp: a glowing ring round twin round lamps on a deep red reflector, and a white
// reversing lamp at the inboard end.
LampMeshes TailUnit(float w, float h, float inboard) {
  LampShape lens, housing, reversing;
  lens.out = housing.out = reversing.out = -1;
  Housing(housing, w, h, kTailBack);
  const float r = h * 0.42f;
  const std::vector<Vec2> inner = RoundedRect(Vec2(0), w - 0.004f, h - 0.004f, r);
  const std::vector<Vec2> ring = RoundedRect(Vec2(0), w - 0.05f, h - 0.05f, r - 0.025f);
  lens.Band(inner, kBezelFront - 0.01f, ring, kBezelFront - 0.01f, Color::White(), 1);
  const float radius = h * 0.26f;
  for (float x : {-w * 0.3f, -w * 0.04f}) {
    const Vec2 centre(x * inboard, 0);
    Bowl(housing, centre, radius * 1.15f, kTailReflector);
    lens.Disc(Circle(centre, radius * 0.8f, 12), centre, kCavityBack + 0.012f, 0.014f, Color::White());
  }
  const Vec2 reverse(w * 0.28f * inboard, 0);
  reversing.Disc(Circle(reverse, radius * 0.85f, 10), reverse, kCavityBack + 0.014f, 0.008f, Color::White());
  return {lens.mesh, housing.mesh, reversing.mesh};
}

std::shared_ptr<Material> HousingLook() {
  static const std::shared_ptr<Material> chrome = [] {
    auto m = std::make_shared<Material>(ShaderKind::Lit, Color::White());
    m->name = "Lamp housing";
    m->SetFloat("_Glossiness", 0.92f);
    m->SetFloat("_Metallic", 0.8f);
    m->SetColor("_SpecColor", Color(0.8f, 0.8f, 0.8f, 1));
    return m;
  }();
  return chrome;
}

bool HasHousing(const Transform& lamp) {
  for (int i = 0; i < lamp.childCount(); ++i)
    if (lamp.GetChild(i)->gameObject().name == kLampHousing) return true;
  return false;
}

}  // namespace

void FitLampUnits(GameObject& car) {
  std::shared_ptr<Material> reversingLook;  // one for both reversing lamps of this car
  for (MeshFilter* filter : car.GetComponentsInChildren<MeshFilter>(true)) {
    GameObject& lamp = filter->gameObject();
    const bool head = lamp.name == kHeadLamp;
    if ((!head && lamp.name != kTailLamp) || !filter->sharedMesh() || HasHousing(lamp.transform())) continue;
    // The unit is a little bigger than the plain lamp, which reads as a slit from the
    // chase camera; it keeps the lamp's top edge (under the bonnet line) and grows down.
    const Vec3 size = filter->sharedMesh()->bounds.size();
    const float w = std::max(size.x, 0.05f) * 1.2f, h = std::max(size.y, 0.05f) * 1.35f;
    const float drop = (h - std::max(size.y, 0.05f)) * 0.5f;
    const float inboard = lamp.transform().localPosition().x > 0 ? -1.0f : 1.0f;
    LampMeshes unit = head ? HeadUnit(w, h) : TailUnit(w, h, inboard);
    for (const auto& m : {unit.lens, unit.housing, unit.reversing}) {
      if (!m) continue;
      for (Vec3& v : m->vertices) v.y -= drop;
      m->name = head ? "HeadLampUnit" : "TailLampUnit";
      m->RecalculateBounds();
    }
    filter->SetSharedMesh(unit.lens);
    GameObject* housing = GameObject::Create(kLampHousing, &lamp.transform());
    housing->AddComponent<MeshFilter>(unit.housing);
    housing->AddComponent<MeshRenderer>(HousingLook())->castShadows = false;
    if (unit.reversing) {
      if (!reversingLook) {
        reversingLook = std::make_shared<Material>(ShaderKind::Emissive, kReverse);
        reversingLook->name = "Reversing lamp";
        reversingLook->SetColor("_EmissionColor", kReversingUnlit);
      }
      GameObject* reversing = GameObject::Create(kReversingLamp, &housing->transform());
      reversing->AddComponent<MeshFilter>(unit.reversing);
      reversing->AddComponent<MeshRenderer>(reversingLook)->castShadows = false;
    }
  }
}

void CarLights::Awake() { vehicle = gameObject().GetComponent<VehicleController>(); }

void CarLights::Start() {
  FitLampUnits(gameObject());
  for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true))
    if (r->gameObject().name == kReversingLamp) {
      reversingLamps = r->sharedMaterial();
      break;
    }
}

void CarLights::Update() {
  VehicleController* vc = vehicle.Get();
  if (!vc) return;
  const float glow = vc->brakeAmount > 0.05f ? 1.0f : 0.35f;
  if (tailLamps && glow != shown) {
    shown = glow;
    tailLamps->SetColor("_EmissionColor", Color(glow, 0.02f * glow, 0.02f * glow, 1));
  }
  if (reversingLamps && vc->reversing != reversingShown) {
    reversingShown = vc->reversing;
    reversingLamps->SetColor("_EmissionColor", reversingShown ? Color::White() : kReversingUnlit);
  }
}

void LightBar::Update() {
  if (!flashing || !red || !blue) return;
  clock += Time::deltaTime();
  // With a period of 0.25 the cycle lasts 0.5 seconds: a clock of 0.6 leaves 0.1 and lights red,
  // 0.3 lights blue.
  const bool redOn = std::fmod(clock, period * 2) < period;
  red->SetColor("_EmissionColor", redOn ? Color(1, 0.05f, 0.05f, 1) : Color(0.15f, 0, 0, 1));
  blue->SetColor("_EmissionColor", redOn ? Color(0, 0, 0.15f, 1) : Color(0.1f, 0.2f, 1, 1));
  if (Component* c = redLight.Get()) c->SetEnabled(redOn);
  if (Component* c = blueLight.Get()) c->SetEnabled(!redOn);
}

// The car has to be found while the piece is still attached, since the parent chain is gone once
// it comes loose.
void WreckPiece::Awake() { car = gameObject().GetComponentInParent<Rigidbody>(); }

void WreckPiece::IgnoreCar(bool ignore) {
  Rigidbody* body = car.Get();
  auto* own = gameObject().GetComponent<BoxCollider>();
  if (!body || !own) return;
  for (Collider* c : body->gameObject().GetComponentsInChildren<Collider>(true))
    if (c != own && !c->IsWheel()) Physics::IgnoreCollision(*own, *c, ignore);
}

void WreckPiece::FixedUpdate() {
  if (loose || transform().parent()) return;
  loose = true;
  GameObject& go = gameObject();
  auto* box = go.GetComponent<BoxCollider>();
  if (!box) {
    box = go.AddComponent<BoxCollider>();
    if (auto* filter = go.GetComponent<MeshFilter>(); filter && filter->sharedMesh()) {
      box->SetCenter(filter->sharedMesh()->bounds.center);
      box->SetSize(glm::max(filter->sharedMesh()->bounds.size(), Vec3(0.05f)));
    }
  }
  auto* rb = go.GetComponent<Rigidbody>();
  if (!rb) {
    rb = go.AddComponent<Rigidbody>();
    rb->SetMass(mass);
    rb->SetMaxLinearVelocity(vehicle_detail::kLoosePartTopSpeed);
  }
  IgnoreCar(true);
  // Pop off away from the car's middle.
  if (Rigidbody* body = car.Get()) {
    const Vec3 away = Normalized(ProjectOnPlane(transform().position() - body->worldCenterOfMass(), kVecUp));
    rb->SetVelocity(body->velocity() + away * 2.5f + kVecUp * 2.0f);
  }
  Invoke("ClearCar", clearTime, [this] { IgnoreCar(false); });
}

}  // namespace content

#include "content/cars/CarLights.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleParts.h"

namespace content {

using namespace cc;

void CarLights::Awake() { vehicle = gameObject().GetComponent<VehicleController>(); }

void CarLights::Update() {
  VehicleController* vc = vehicle.Get();
  if (!vc || !tailLamps) return;
  const float glow = vc->brakeAmount > 0.05f ? 1.0f : 0.35f;
  if (glow == shown) return;
  shown = glow;
  tailLamps->SetColor("_EmissionColor", Color(glow, 0.02f * glow, 0.02f * glow, 1));
}

void LightBar::Update() {
  if (!flashing || !red || !blue) return;
  clock += Time::deltaTime();
  const bool redOn = std::fmod(clock, period * 2) < period;
  red->SetColor("_EmissionColor", redOn ? Color(1, 0.05f, 0.05f, 1) : Color(0.15f, 0, 0, 1));
  blue->SetColor("_EmissionColor", redOn ? Color(0, 0, 0.15f, 1) : Color(0.1f, 0.2f, 1, 1));
  if (Component* c = redLight.Get()) c->SetEnabled(redOn);
  if (Component* c = blueLight.Get()) c->SetEnabled(!redOn);
}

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

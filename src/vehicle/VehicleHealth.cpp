/*
 * Turns chassis hits into losses on five zone values and watches their sum. A contact is first
 * taken into the car's frame, then its signs along z and x choose the zones, and isAI chooses
 * between the player's rule and the AI rule. Both rules end by refreshing currentHealth and
 * testing for destruction, so the sum must be up to date before that test.
 */
#include "vehicle/VehicleHealth.h"

#include <algorithm>

#include "flow/AccessPoints.h"
#include "flow/Keys.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Renderer.h"
#include "vehicle/CarDestroy.h"
#include "vehicle/ShowVehicleHealth.h"
#include "vehicle/VehicleDamage.h"

using namespace cc;

void VehicleHealth::Awake() {
  isVehicleDown = false;
  hitsPoints = 0;
  totalHealth_ = vehicle_Health.Sum();
  flow::keys::HitPoints.Set(0);
  currentHealth = totalHealth_;
  vDamage = gameObject().GetComponent<VehicleDamage>();
  // The starting values are kept as the divisors for the HUD tint, so they must be copied before
  // the first hit changes the zones.
  vehicleHealthTotal = vehicle_Health;

  const Vec3 origin = transform().position();
  // Growing the box from a zero-size one at the car's position keeps that position inside it;
  // subtracting the origin afterwards leaves extents measured from the car.
  bounds = Bounds(origin, Vec3(0));
  for (Renderer* r : gameObject().GetComponentsInChildren<Renderer>(true)) bounds.Encapsulate(r->bounds());
  bounds.center -= origin;

  GameObject* point = GameObject::Create(kDetectPointName, &transform());
  point->transform().SetLocalPosition(Vec3(0));
  point->transform().SetLocalRotation(kQuatIdentity);
  col_detctPoint = point;
}

float VehicleHealth::Loss(float force) const {
  const VehicleDamage* damage = vDamage.Get();
  const float strength = damage ? damage->strength : 0.0f;
  return force / (strength * -1000.0f);
}

bool VehicleHealth::HitsFrontOrBack(const Vec3& pos) const { return std::fabs(pos.z) > bounds.max().z / 70; }

void VehicleHealth::ChassisDamage(const ContactPoint& contact, float force) {
  GameObject* point = col_detctPoint.Get();
  Vec3 pos = transform().InverseTransformPoint(contact.point);
  if (point) {
    // The child's local position, read after moving it to the world contact, is the contact in the
    // car's frame; the inverse transform above covers a missing child.
    point->transform().SetPosition(contact.point);
    pos = point->transform().localPosition();
  }
  if (isAI) CalculateDamageAI(pos, force);
  else CalculateDamageDimensions(pos, force);
}

void VehicleHealth::CalculateDamageDimensions(const Vec3& pos, float force) {
  const float loss = Loss(force);
  ShowVehicleHealth* show = ShowVehicleHealth::Current();
  // The HUD receives the share lost, not the share left: a zone at 0.75 of a starting 1 shows
  // 0.25.
  auto tint = [show](int zone, float value, float start) {
    if (show) show->ShowHealth(zone, 1 - value / start);
  };
  const bool frontOrBack = HitsFrontOrBack(pos);
  // A frontal hit costs three zones, since a side is charged below as well: a loss of -0.04 takes
  // a fresh sum of 5 to 4.88.
  if (frontOrBack && pos.z > 0) {
    CalculateHitPoints();
    vehicle_Health.frontSide = Clamp(vehicle_Health.frontSide + loss, 0.0f, 50.0f);
    vehicle_Health.body += loss;
    tint(ShowVehicleHealth::kFront, vehicle_Health.frontSide, vehicleHealthTotal.frontSide);
    tint(ShowVehicleHealth::kBody, vehicle_Health.body, vehicleHealthTotal.body);
  }
  if (frontOrBack && pos.z <= 0) {
    vehicle_Health.backSide += loss;
    tint(ShowVehicleHealth::kBack, vehicle_Health.backSide, vehicleHealthTotal.backSide);
  }
  if (pos.x > 0) {
    vehicle_Health.rightSide += loss;
    tint(ShowVehicleHealth::kRight, vehicle_Health.rightSide, vehicleHealthTotal.rightSide);
  } else {
    vehicle_Health.leftSide += loss;
    tint(ShowVehicleHealth::kLeft, vehicle_Health.leftSide, vehicleHealthTotal.leftSide);
  }
  currentHealth = vehicle_Health.Sum();
  DestoryVehicle();
}

void VehicleHealth::CalculateDamageAI(const Vec3& pos, float force) {
  const float loss = Loss(force);
  const bool frontOrBack = HitsFrontOrBack(pos);
  if (frontOrBack && pos.z > 0) {
    Log::Info("Vehicle{}", gameObject().name);
    // The front is divided by ten on each frontal hit, on top of the loss: from 1 with a loss of
    // -0.04 it drops to 0.096, while the body only goes to 0.96.
    vehicle_Health.frontSide = (vehicle_Health.frontSide + loss) / 10;
    vehicle_Health.body += loss;
  }
  if (frontOrBack && pos.z <= 0) vehicle_Health.backSide += loss;
  if (pos.x > 0) vehicle_Health.rightSide += loss;
  else vehicle_Health.leftSide += loss;
  currentHealth = vehicle_Health.Sum();
  DestoryVehicle();
}

void VehicleHealth::CalculateHitPoints() {
  if (isAI) return;
  ++hitsPoints;
  flow::keys::HitPoints.Set(hitsPoints);
}

void VehicleHealth::DestoryVehicle() {
  // The flag latches, so further hits on a destroyed car do not report it to the chase again.
  if (currentHealth > 0 || isVehicleDown) return;
  isVehicleDown = true;
  // Only the player's car ends a chase; a police wreck burning out does not.
  if (isAI) return;
  if (flow::ChaseService* chase = flow::Access<flow::ChaseService>::Get()) chase->PlayerDestroyed();
}

void VehicleHealth::DestroyVehicle() {
  if (GameObject* effect = Resources::Instantiate(kWreckEffect)) {
    effect->transform().SetParent(&transform(), false);
    effect->transform().SetPosition(transform().position());
  }
  if (auto* stripper = gameObject().GetComponent<CarDestroy>()) stripper->DestoryAllScripts();
}

#pragma once
// The vehicle content: the player's cars ("PlayerCars/<name>", see CarTable.h), the police
// car and its wreck twin, and the hooks through which the game's own car components
// (damage, health, input, sound switch, AI) are fitted to every car as it is built.
#include <functional>
#include <memory>
#include <vector>

#include "content/cars/CarTable.h"

namespace cc {
class GameObject;
class Transform;
class MeshFilter;
class MeshCollider;
class Material;
class ParticleSystem;
}  // namespace cc

namespace content {

/// The police car that chases the player, and its wreck twin that replaces it when it is
/// rammed hard (same look; its body pieces are listed for release).
inline constexpr const char* kPoliceCarPrefab = "PoliceCar";
inline constexpr const char* kPoliceCarWreckPrefab = "PoliceCarDestructible";
/// Shared paint of a player car: "CarPaint/" + the car's name (a cc::Material asset; the
/// garage paints it, and every copy of the car shows the change).
inline constexpr const char* kCarPaintFolder = "CarPaint/";

/// What a freshly built player car offers to the components fitted by the hooks. Valid
/// only while the hook runs.
struct CarParts {
  cc::GameObject* root = nullptr;
  const CarSpec* entry = nullptr;
  /// Every visible mesh that may dent (panels, cabin, glass; the glass carries shatter parts).
  std::vector<cc::MeshFilter*> deformMeshes;
  /// Collision meshes that dent with the body.
  std::vector<cc::MeshCollider*> deformColliders;
  /// Parts pushed as a whole: detachable panels and the four suspensions.
  std::vector<cc::Transform*> displaceParts;
  /// Height of the body's underside in the car's own frame, metres.
  float floorY = 0;
  /// The motor's and the transmission's objects (repair restores their health).
  std::vector<cc::Transform*> damageParts;
  /// The six sound objects: tyre screech, wheel noise, crash, boost, glass breaking, motor.
  cc::GameObject* tirescreech = nullptr;
  cc::GameObject* wheelsnd = nullptr;
  cc::GameObject* crashsnd = nullptr;
  cc::GameObject* boostsnd = nullptr;
  cc::GameObject* glassbreaksnd = nullptr;
  cc::GameObject* engine = nullptr;
};

/// What a freshly built police car (or its wreck) offers to the hooks.
struct PoliceCarParts {
  cc::GameObject* root = nullptr;
  bool wreck = false;
  /// Body pieces that can hang on hinges or drop off (doors, hood, trunk, bumpers, light bar).
  std::vector<cc::GameObject*> destrubableObjects;
  /// Spark burst for contacts with the player.
  cc::ParticleSystem* sparks = nullptr;
  float floorY = 0;
  /// As for the player's cars: what the damage model of the wreck dents and pushes.
  std::vector<cc::MeshFilter*> deformMeshes;
  std::vector<cc::MeshCollider*> deformColliders;
  std::vector<cc::Transform*> displaceParts;
};

using CarBuildHook = std::function<void(CarParts&)>;
using PoliceCarBuildHook = std::function<void(PoliceCarParts&)>;
/// Runs `hook` on every player car built from now on, after the car is complete and before
/// its components awake. Hooks run in the order they were added.
void AddCarBuildHook(CarBuildHook hook);
void AddPoliceCarBuildHook(PoliceCarBuildHook hook);
/// Drops every hook (tests).
void ClearVehicleBuildHooks();

/// Registers "PlayerCars/<name>" for every car of the table, the police car and its wreck,
/// and the car paints. Idempotent.
void RegisterVehicleContent();

/// Builds a player car in the active scene (what its template does), tagged "Car".
cc::GameObject* BuildPlayerCar(const CarSpec& entry);
/// Builds the police car or its wreck twin.
cc::GameObject* BuildPoliceCar(bool wreck);
/// The shared paint of a car (made on first use).
std::shared_ptr<cc::Material> CarPaint(const CarSpec& entry);

}  // namespace content

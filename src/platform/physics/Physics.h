#pragma once
// Scene queries, gravity and collision layers of the running engine's physics world.
//
// Layers are 0..31 (GameObject::layer). Two colliders touch only when the layer collision
// matrix allows their layers; queries take a layer mask (bit n = layer n). Queries see the
// colliders as of the last physics step, plus colliders added since (not transform moves
// since the step: call SyncTransforms for that).
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace cc {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  /// World point hit, metres.
  Vec3 point{0, 0, 0};
  /// Unit surface normal at the hit, facing the ray's origin side.
  Vec3 normal{0, 0, 0};
  /// Metres from the ray's origin to `point`.
  float distance = 0;
  Ref<Collider> collider;
  /// The hit collider's attached body (empty for static scenery).
  Ref<Rigidbody> rigidbody;
  /// The body's transform, else the collider's.
  Ref<Transform> transform;
  /// Triangle index for mesh colliders, else -1.
  int triangleIndex = -1;
};

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
  /// Follow Physics::queriesHitTriggers (true by default).
  UseGlobal,
  Ignore,
  Collide,
};

namespace LayerMask {
/// Name of a layer ("" when unnamed). Layer 0 is "Default", 2 is "Ignore Raycast".
std::string LayerToName(int layer);
/// Layer of that name, or -1.
int NameToLayer(std::string_view name);
/// Names a layer (game set-up, before the first scene).
void SetLayerName(int layer, std::string name);
/// Mask with the named layers' bits; unknown names are skipped.
uint32_t GetMask(std::initializer_list<std::string_view> names);
}  // namespace LayerMask

namespace Physics {

inline constexpr int kMaxLayers = 32;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr int kIgnoreRaycastLayer = 2;
/// Every layer except "Ignore Raycast".
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// World gravity, m/s². Default (0, -9.81, 0). Setting it wakes every sleeping body and
/// lasts for the engine's lifetime (it outlives the component that set it).
Vec3 gravity();
void SetGravity(const Vec3& metresPerSecondSquared);

/// Whether queries report triggers when they pass QueryTriggerInteraction::UseGlobal.
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool value);

/// Layer collision matrix: `ignore` stops colliders on the two layers from touching.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);
/// Layers that `layer` collides with, as a mask.
uint32_t GetLayerCollisionMask(int layer);
/// Stops (or restores) contacts between two particular colliders.
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
bool GetIgnoreCollision(const Collider& a, const Collider& b);

/// Casts a ray from `origin` along `direction` (any length, not zero) up to `maxDistance`
/// metres; the nearest hit on a layer in `layerMask` is stored in `hit`.
bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
             float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
             uint32_t layerMask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
/// Every collider the ray passes through, nearest first (one hit per collider).
std::vector<RaycastHit> RaycastAll(
    const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
    uint32_t layerMask = kDefaultRaycastLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
/// Ray from `start` to `end`: true when something lies between them.
bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit,
              uint32_t layerMask = kDefaultRaycastLayers,
              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Linecast(const Vec3& start, const Vec3& end, uint32_t layerMask = kDefaultRaycastLayers,
              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
/// Sweeps a sphere of `radius` along the ray; the hit is the first surface touched.
bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
/// The same sweep passing through every rigid body (cars, props, loose parts and what
/// rides on them) and through triggers: the hit is the first piece of scenery, a collider
/// with no body. A camera kept out of walls casts this from inside its car: a sweep that
/// starts inside a body pays a penetration solve for every body it meets.
bool SphereCastScenery(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                       float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers);
/// Colliders touching or inside the sphere, in creation order.
std::vector<Collider*> OverlapSphere(
    const Vec3& center, float radius, uint32_t layerMask = kAllLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool CheckSphere(const Vec3& center, float radius, uint32_t layerMask = kAllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

/// Pushes transform changes made since the last step into the world now (queries only;
/// the step does this by itself).
void SyncTransforms();

/// Many short rays over one small region (a car's wheels, each step): while one of these
/// lives, a ray that lies wholly inside `lo`..`hi` is tested only against what lay there
/// when it was made, instead of walking the whole world again, and finds the same hits.
/// Anything added to the world or taken out of it meanwhile, and any pushing of transforms
/// into it, ends it early (later rays walk the whole world again). One at a time.
class RaysWithin {
 public:
  RaysWithin(const Vec3& lo, const Vec3& hi);
  ~RaysWithin();
  RaysWithin(const RaysWithin&) = delete;
  RaysWithin& operator=(const RaysWithin&) = delete;
};

}  // namespace Physics
}  // namespace cc

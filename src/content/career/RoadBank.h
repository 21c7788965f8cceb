#pragma once
// Banked roads: where a stretch of road bends, its surface tilts into the bend with the
// outside edge raised, so a car carries its speed round and the road reads as built for it.
// One bank per stretch shapes both what is drawn and what the car drives on.
#include <memory>
#include <optional>
#include <vector>

#include "content/career/Scenery.h"
#include "platform/physics/MeshCollider.h"

namespace cc {
class Transform;
}

namespace content::career {

struct BankSettings {
  /// Steepest bank, degrees.
  float maxBank = 6;
  /// Bend radius (metres) at and below which a bend gets the full bank; the level files'
  /// sweeping bends (about 12 degrees per 12 m piece) have radii of 55 to 60 m.
  float fullBankRadius = 60;
  /// Metres of road either side of a point over which its bend is averaged: the bank builds
  /// up over about twice this as a bend begins.
  float window = 15;
  /// Metres over which the bank fades out towards each end of a stretch, so the stretch
  /// meets a ramp or the next stretch level.
  float easeLength = 20;
};

/// Bank at each point of `line`, degrees: positive tilts the road down to its right (into a
/// right-hand bend), negative down to its left; 0 on straights and at both ends.
std::vector<float> BankAngles(const std::vector<RoadPoint>& line, const BankSettings& settings = {});

/// Metres the road's top is raised at `offset` metres right of its centre line (negative:
/// left) under `bankDegrees`. The inside edge stays at the road's laid height and the surface
/// rises towards the outside edge, so a banked road never dips into the ground it lies on.
float BankLift(float offset, float bankDegrees, float halfWidth);

/// A stretch of road with its bank, as the look and the collider share it.
struct BankedStretch {
  std::vector<RoadPoint> line;
  /// Degrees, one per point of `line`.
  std::vector<float> bank;
  float width = 12;
  /// The slab's depth under its top, metres.
  float thickness = 0.3f;
  /// Height of the ground under a stretch laid on it: where an edge is raised above the
  /// ground, a grass bank slopes down from it that a car can drive up (a car that runs wide
  /// or lands beside the road gets back on). Empty for a stretch on pillars.
  std::optional<float> groundHeight;

  /// True when any part of the stretch is banked (a straight stretch is not).
  bool Banked() const;
};

/// Raises the road look built flat along the stretch under `ribbon` (every mesh of its
/// descendants, in world space) onto the bank: the top and the kerbs tilt, the sides reach
/// from the raised edge down to the slab's underside.
void LayOnBank(cc::Transform& ribbon, const BankedStretch& stretch);

/// The grass banks up to the stretch's raised edges (see `groundHeight`), drawn under
/// `parent`; nothing for a stretch on pillars.
void BuildBankedVerges(const BankedStretch& stretch, cc::Transform* parent);

/// The stretch's slab for collision, in world space: the banked top, both sides down to the
/// underside, the underside, the two ends and the grass banks beside it.
std::shared_ptr<cc::CollisionMesh> BankedRoadShape(const BankedStretch& stretch);

}  // namespace content::career

#pragma once
// The body shell shared by every car of the game: a subdivided tub, a cabin with sloped
// pillars, doors, hood, trunk and bumpers as separate panels (so they can come off), glass
// panes and lamps. The player cars and the police car dress it differently.
#include <memory>
#include <vector>

#include "platform/math/Math.h"

namespace cc {
class GameObject;
class Material;
class MeshFilter;
class MeshCollider;
}  // namespace cc

namespace content {

struct BodyLayout {
  float length = 4.5f, width = 1.85f;
  /// Height of the lower body and of the cabin above it, metres.
  float bodyHeight = 0.62f, cabinHeight = 0.52f;
  /// Height of the lower body's underside in the car's own space.
  float floorY = -0.1f;
  /// Shares of the length taken by the hood and the trunk lid.
  float hoodShare = 0.27f, trunkShare = 0.2f;
  /// Cabin top width and length as shares of its bottom; shift of the roof towards the back.
  float roofWidth = 0.84f, roofLength = 0.62f, roofShift = -0.12f;
  int doors = 4;
  bool spoiler = false;
  bool rollBar = false;
  /// Wheel arches: the body's sides are cut away round each wheel so the tyres show.
  /// A radius of 0 leaves the sides whole.
  float archRadius = 0;
  /// Height of the wheel centres and the axles' places along the car, car space.
  float wheelCentreY = 0;
  float frontAxleZ = 0, rearAxleZ = 0;
  /// The wheels' inner faces lie this far from the middle; the arch goes that deep.
  float wheelInnerX = 0;
  /// How far the bonnet's front edge sits below the deck, metres.
  float bonnetDrop = 0.09f;
};

struct BodyLooks {
  std::shared_ptr<cc::Material> paint;
  std::shared_ptr<cc::Material> trim;
  std::shared_ptr<cc::Material> glass;
  std::shared_ptr<cc::Material> brokenGlass;
  std::shared_ptr<cc::Material> headLamps;
  std::shared_ptr<cc::Material> tailLamps;
  /// Doors in their own colour (the police car's white doors); null uses the paint.
  std::shared_ptr<cc::Material> doorPaint;
};

/// Which way a panel swings when it hangs loose.
enum class HingeKind { DoorLeft, DoorRight, Hood, Trunk, BumperFront, BumperRear };

struct BodyPanel {
  cc::GameObject* object = nullptr;
  HingeKind hinge = HingeKind::DoorLeft;
  /// The hinge pivot in the panel's own space.
  cc::Vec3 anchor{0, 0, 0};
};

struct BuiltBody {
  cc::GameObject* body = nullptr;
  cc::GameObject* cabin = nullptr;
  std::vector<BodyPanel> panels;
  /// Glass panes; the front windscreen first.
  std::vector<cc::GameObject*> glass;
  std::vector<cc::MeshFilter*> meshes;
  /// Top of the lower body, metres, and the cabin's centre.
  float deckY = 0;
  cc::Vec3 cabinCentre{0, 0, 0};
  float cabinLength = 0;
};

/// Builds the shell under `root`.
BuiltBody BuildBody(cc::GameObject& root, const BodyLayout& layout, const BodyLooks& looks);

/// The car's collision shape as convex pieces, one per body region (three along the lower
/// body on each side, two across the cabin), each a subdivided box whose vertices the damage
/// model dents: a dent in one region stays a dent instead of vanishing into one hull of the
/// whole car. Built under `root`.
std::vector<cc::MeshCollider*> BuildDentableHull(cc::GameObject& root, const BodyLayout& layout,
                                                 const BuiltBody& body);

/// A lit material with the given colour and shine.
std::shared_ptr<cc::Material> MakeMaterial(const cc::Color& color, float gloss = 0.5f, float metallic = 0.0f);
std::shared_ptr<cc::Material> MakeGlass(bool broken);
std::shared_ptr<cc::Material> MakeLamp(const cc::Color& glow);

}  // namespace content

#pragma once
// Lamps of a car: lamp units with a housing and chrome reflectors round glowing lenses, and
// tail lamps that glow brighter while the car brakes.
#include <memory>

#include "platform/core/Component.h"

namespace cc {
class GameObject;
class Material;
class Rigidbody;
class VehicleController;
}  // namespace cc

namespace content {

/// Names of the lamp pieces a car body carries and the parts a lamp unit adds.
inline constexpr const char* kHeadLamp = "HeadLamp";
inline constexpr const char* kTailLamp = "TailLamp";
inline constexpr const char* kLampHousing = "LampHousing";
inline constexpr const char* kReversingLamp = "ReversingLamp";

/// Turns the plain head and tail lamp pieces of `car` (objects named kHeadLamp and
/// kTailLamp under it) into lamp units: each lamp's mesh becomes its lens shapes (twin
/// projector lenses and a running-light strip at the front, twin round lamps in a ring at
/// the back) and a kLampHousing child gets the housing and the chrome reflector bowls; at
/// the back a kReversingLamp child of the housing holds the reversing lamp, in a material
/// of the car's own that CarLights lights while the car backs up. The lenses keep the lamps' own materials, so a glow
/// set on those (the brake lamps) still shows. Calling it again changes nothing.
void FitLampUnits(cc::GameObject& car);

class CarLights : public cc::Component {
 public:
  /// The tail lamps' own material (shared by both lamps of this car).
  std::shared_ptr<cc::Material> tailLamps;
  /// The reversing lamps' material, lit while the car backs up (found when the units are fitted).
  std::shared_ptr<cc::Material> reversingLamps;
  void Awake() override;
  /// The body is built after this component is added, so the lamp units are fitted here.
  void Start() override;
  void Update() override;

 private:
  cc::Ref<cc::VehicleController> vehicle;
  float shown = -1;
  bool reversingShown = false;
};

/// The police car's light bar: red and blue lamps that flash in turn.
class LightBar : public cc::Component {
 public:
  std::shared_ptr<cc::Material> red;
  std::shared_ptr<cc::Material> blue;
  cc::Ref<cc::Component> redLight;
  cc::Ref<cc::Component> blueLight;
  /// Seconds per flash.
  float period = 0.25f;
  bool flashing = true;
  void Update() override;

 private:
  float clock = 0;
};

/// A body piece of a police wreck: once the wreck lets go of it (it loses its parent) it
/// becomes a loose body that pops off the car and falls. For a moment it passes through
/// the car it came off, which it starts inside of.
class WreckPiece : public cc::Component {
 public:
  float mass = 20;
  /// Seconds the piece ignores the car it came off.
  float clearTime = 0.6f;
  void Awake() override;
  void FixedUpdate() override;

 private:
  void IgnoreCar(bool ignore);
  cc::Ref<cc::Rigidbody> car;
  bool loose = false;
};

}  // namespace content

#pragma once
// A bare engine with the vehicle content registered and, if asked, the test track built:
// one line sets up a driving test.
#include <functional>
#include <string>

#include "content/TestTrack.h"
#include "content/cars/CarTable.h"
#include "content/cars/VehicleContent.h"
#include "flow/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/DetachablePart.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleGlobals.h"
#include "support/GameHarness.h"

namespace cc::test {

class VehicleWorld {
 public:
  VehicleWorld() : harness(Options()) {
    content::RegisterVehicleContent();
    VehicleGlobals::Reset();
  }

  /// Flat ground at y = 0.
  GameObject* Ground() { return content::BuildFlatGround("Ground", Vec3(0), 1000); }
  content::TestTrack Track(bool lineUp = false) {
    content::TestTrackOptions options;
    options.lineUp = lineUp;
    options.noPlayer = true;
    options.camera = false;
    return content::BuildTestTrack(options);
  }
  /// A player car from its template, at `position` facing along `forward`.
  GameObject* Car(const std::string& name, const Vec3& position = Vec3(0, 0.6f, 0),
                  const Vec3& forward = kVecForward) {
    return Resources::Instantiate(std::string(flow::names::kPlayerCarsFolder) + name, position,
                                  LookRotation(forward, kVecUp));
  }
  /// Runs physics steps (each 0.02 s of game time) by running frames of 1/50 s.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) harness.engine().Frame(0.02f);
  }
  void Seconds(float s) { Steps(static_cast<int>(s / 0.02f + 0.5f)); }
  /// Steps until `done` holds or `maxSeconds` pass; false if it never held.
  bool StepUntil(const std::function<bool()>& done, float maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds / 0.02f); ++i) {
      if (done()) return true;
      Steps(1);
    }
    return done();
  }

  GameHarness harness;

 private:
  static HarnessOptions Options() {
    HarnessOptions o;
    o.startScene = -1;
    o.registerContent = false;
    return o;
  }
};

/// The detachable part `name` somewhere under `car`, or null.
inline DetachablePart* Part(GameObject* car, const char* name) {
  Transform* t = car->transform().FindDeep(name);
  return t ? t->gameObject().GetComponent<DetachablePart>() : nullptr;
}

}  // namespace cc::test

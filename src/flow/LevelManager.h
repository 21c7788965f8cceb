#pragma once
// The career level controller, on the object tagged "LevelManager" of every career scene.
// It turns the level's ring positions into a course of rings, hands ring 0 and the direction
// to ring 1 to the spawner, runs the objective (rings in order, optionally against the
// clock; a number of objects destroyed; or a speed score at the trap rings) and ends the
// level: analytics, the "LevelComplete" progress key, the coin reward and the messages that
// make the HUD show its complete or lose popup.
#include <string>
#include <vector>

#include "flow/Tags.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

namespace flow {
class CarSpawner;
}

class LevelManager : public cc::Component {
 public:
  /// Template copied at every ring position (root with MatrialHandler, first child the
  /// trigger with PickUp, second child the destruction variant).
  std::string ring = flow::names::kRingPrefab;
  /// Ring positions in course order; element 0 is the spawn point, element 1 the spawn
  /// direction.
  std::vector<cc::Vec3> ringPosition;
  /// The ring copies, same order (filled at creation).
  std::vector<cc::Ref<cc::GameObject>> ringsobject;
  /// Rings passed, ring 0 included; in destruction levels destroyed objects + 1.
  int collectedRings = 0;

  bool destructionMode_ = false;
  /// Destruction goal, counted like `collectedRings` (the HUD shows it − 1).
  int destructionAmout = 0;
  cc::Ref<cc::GameObject> destructionObj;
  cc::Ref<cc::ui::Text> destroyedObj, TargetToDestroy;

  bool speedTrapMode_ = false;
  /// Sum of the car's speeds in miles per hour at the trap rings.
  float SpeedTrap_Score = 0;
  float speedtrap_Target = 0;
  cc::Ref<cc::GameObject> speedTrap_Obj;
  cc::Ref<cc::ui::Text> speedtrap_score, speedtap_target;

  bool timeMode = false;
  /// Remaining seconds; the scene value is the time limit.
  float leveltime = 0;
  /// Set when the countdown reached 0; it stays stopped from then on.
  bool ToCtrlUpdate = false;
  /// True until the ticking sound has been started.
  bool initTimeAudio = true;
  cc::Ref<cc::AudioSource> audioSource_;
  cc::Ref<cc::ui::Text> Timertext;

  /// Set by a failure; a completion after it only reports to analytics.
  bool gameover = false;
  /// Run the course backwards.
  bool mirrorpoints = false;

  cc::Ref<flow::CarSpawner> vehicleMenu;
  /// The player's car, found after the first frame.
  cc::Ref<cc::VehicleController> vehicleParent_;

  void Awake() override;
  void Start() override;
  void Update() override;

  /// The countdown of timed levels, once per frame.
  void TimerCheck();
  /// Checks the objective after a ring and at time-out.
  void IsTaskComplete();
  /// Marks the ring due next.
  void NextRing();
  /// Shows and binds the destruction counter of the HUD.
  void DestrunctionSet();
  /// Shows and binds the speed-trap score of the HUD.
  void SpeedTrapSet();
  /// Destruction preparation of the rings: shows their destruction variant and gives their
  /// trigger a body.
  void addComponent();
  void TimerSet();
  void DisableTimer();
  void LevelComplete();
  void LevelFail();
  /// Plays the jingle, waits `time_` seconds of game time, then pays (LevelSelection).
  cc::Sequence Delay(float time_);
  /// Pays the level reward and tells the HUD the level is won.
  void LevelSelection();
  void CallFirebase(const std::string& eventTag, const std::string& eventParameter,
                    const std::string& parameterValue);
  void LogLevelEvent(const std::string& modeName, const std::string& modeStatus, int levelNum);

  /// The career level number of the active scene (build index − 5).
  static int LevelNumber();
  /// The car's speed now, metres per second (0 without a car).
  float CarSpeed() const;

 private:
  cc::Sequence initialize_();
  void BuildCourse();
  void PrepareForDestruction(cc::GameObject& ringCopy);
  void SpeedTrapStep();
  void DestructionStep();
  void FailOnTimeOut();
  /// A HUD object by name under the level canvas, inactive ones included.
  cc::GameObject* FindHudObject(const std::string& name) const;
  bool ringsPrepared = false;
};

/// Coins paid for completing a career level.
inline constexpr int kLevelReward = 2000;

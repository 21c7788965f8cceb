#pragma once
// A run's tape: what the player's car was given at each physics step (accelerator, brake,
// handbrake, steering, air control, boost), the presses that changed the run (repair, reset,
// respawn, skip) with the step they came before, the car, the level, the game version, the
// saved-game values the level's world was built from (gift slots already collected), a
// hash of the car's state after every second of steps, and the car's pose ten times a
// second for a ghost to follow. The simulation repeats exactly from the same inputs, so the
// tape is enough to play the run again.
//
// On disk (little-endian), all of it covered by a CRC-32 at the end:
//   "CCTP"  u16 format  header fields  sections (inputs, presses, hashes, poses)  u32 crc
// Inputs are kept at 1/32767 of full travel; the recorder hands the car the same rounded
// value, so what is played back is what was driven. Unchanged steps are stored as runs and
// changes as small deltas, which keeps a minute of driving at a few kilobytes.
#include <cstdint>
#include <string>
#include <vector>

#include "flow/RunTapes.h"
#include "platform/math/Math.h"

namespace replay {

/// The tape format this game writes; it reads this one and every older one. Format 2 adds
/// the saved-game values the level's world was built from.
inline constexpr uint16_t kTapeFormat = 2;
/// Physics steps per recorded state hash (one second at 50 steps a second).
inline constexpr uint32_t kStepsPerHash = 50;
/// Physics steps per recorded pose (a tenth of a second).
inline constexpr uint32_t kStepsPerPose = 5;
/// Largest tape a reader accepts, bytes (hours of driving; a bigger file is no tape).
inline constexpr size_t kMaxTapeBytes = 64u << 20;

/// The inputs of one physics step, at the tape's resolution, with the driving switches the
/// player can change during a run (the HUD's automatic-gearbox toggle sets both of the last two).
struct StepInput {
  int16_t accel = 0, brake = 0, ebrake = 0, steer = 0, pitch = 0, yaw = 0, roll = 0;
  bool boost = false;
  bool brakeIsReverse = false;  ///< braking at a standstill drives backwards
  bool automatic = false;       ///< the gearbox shifts by itself
  bool operator==(const StepInput&) const = default;
};

/// An input value −1..1 at the tape's resolution, and back.
int16_t QuantizeInput(float value);
float InputValue(int16_t stored);

struct TapePress {
  uint32_t step = 0;  ///< the press comes before this physics step
  flow::RunPress press = flow::RunPress::Repair;
};

/// The car's pose at a step, for a ghost: centimetres and a unit quaternion.
struct TapePose {
  cc::Vec3 position{0, 0, 0};
  cc::Quat rotation = cc::kQuatIdentity;
};

/// A saved-game value the level's world is built from when the run starts (a gift slot
/// collected in an earlier run), so a replay builds the world the run was driven in.
struct TapeWorldValue {
  std::string key;
  int value = 0;
  bool operator==(const TapeWorldValue&) const = default;
};

struct RunTape {
  uint16_t format = kTapeFormat;
  std::string gameVersion;
  int scene = -1;             ///< build index of the level
  std::string mode;           ///< "Mode" of the run ("Career", "Free", "PoliceCarChase")
  int stuntMode = 0;          ///< "IsStuntMode" of the run
  int carNumber = 0;          ///< "CarSelected" of the run
  std::string carName;        ///< the car's name, for the list
  int64_t recordedAt = 0;     ///< unix seconds
  flow::RunOutcome outcome = flow::RunOutcome::None;
  float seconds = 0;          ///< level time of the result line
  int coins = 0;              ///< coins earned, as the result line says
  std::vector<TapeWorldValue> worldValues;  ///< from format 2; none on older tapes
  std::vector<StepInput> steps;
  std::vector<TapePress> presses;
  std::vector<uint64_t> hashes;  ///< hashes[i]: after (i + 1) × kStepsPerHash steps
  std::vector<TapePose> poses;   ///< poses[i]: after i × kStepsPerPose steps

  /// Seconds of driving on the tape.
  float DrivenSeconds() const { return static_cast<float>(steps.size()) * 0.02f; }
};

/// Why a tape was refused.
enum class TapeError { None, NotATape, Truncated, Corrupt, NewerFormat, OtherLevel };

struct TapeReadResult {
  TapeError error = TapeError::None;
  /// One line for the player: "the file is cut short", ...
  std::string detail;
  bool Ok() const { return error == TapeError::None; }
};

/// The tape as bytes, ready to write.
std::vector<uint8_t> EncodeTape(const RunTape& tape);
/// Reads `bytes` into `tape`. `expectedScene` ≥ 0 refuses a tape of any other level.
[[nodiscard]] TapeReadResult DecodeTape(const std::vector<uint8_t>& bytes, RunTape& tape, int expectedScene = -1);

/// CRC-32 (IEEE, as zip and PNG use).
uint32_t Crc32(const uint8_t* data, size_t size);

/// Hash of a car's motion state: position, rotation, velocity and spin, bit for bit.
uint64_t HashCarState(const cc::Vec3& position, const cc::Quat& rotation, const cc::Vec3& velocity,
                      const cc::Vec3& angularVelocity);

}  // namespace replay

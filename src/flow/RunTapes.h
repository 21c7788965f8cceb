#pragma once
// What the rest of the game tells a run's tape, and what it asks of it. The tape recorder
// (replay module) registers itself as the RunTapeService while it records the player's
// car; the HUD, the car tools and the drivers report each press that changes the run
// through ReportPress, and the level's end through ReportRunEnd. While a tape plays back,
// `Replaying()` is true: the HUD shows no ads and sends no analytics for the replayed run.
#include <cstdint>

#include "flow/AccessPoints.h"

namespace flow {

/// A press that changes the run beyond the driving inputs, in the order the tape keeps them.
enum class RunPress : uint8_t {
  Repair = 1,          ///< repair button (the car is mended and set upright)
  Flip = 2,            ///< reset button (the car is set upright where it stands)
  Reset = 3,           ///< the car's own reset key (back to the spawn point)
  Respawn = 4,         ///< respawn at the last ring
  SkipForGem = 5,      ///< skip to the next ring for a gem
  SkipForVideo = 6,    ///< skip to the next ring after a rewarded video
};
inline constexpr uint8_t kLastRunPress = 6;

/// How a run ended, as the "result:" line says.
enum class RunOutcome : uint8_t { None = 0, Complete = 1, Failed = 2 };

class RunTapeService {
 public:
  virtual ~RunTapeService() = default;
  /// The player pressed `press`; it takes effect before the next physics step.
  virtual void Pressed(RunPress press) = 0;
  /// The run is over: `seconds` of level time, `coins` earned.
  virtual void RunEnded(RunOutcome outcome, double seconds, int coins) = 0;
};

/// True while a tape is being played back instead of a player driving.
inline bool& ReplayingFlag() {
  static bool playing = false;
  return playing;
}
inline bool Replaying() { return ReplayingFlag(); }

inline void ReportPress(RunPress press) {
  if (RunTapeService* tapes = Access<RunTapeService>::Get()) tapes->Pressed(press);
}
inline void ReportRunEnd(RunOutcome outcome, double seconds, int coins) {
  if (RunTapeService* tapes = Access<RunTapeService>::Get()) tapes->RunEnded(outcome, seconds, coins);
}

}  // namespace flow

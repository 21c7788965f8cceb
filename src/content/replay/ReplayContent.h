#pragma once
// Replays in the game: every career, free-mode and chase run leaves a tape (the recorder on
// the player's car); `--replay FILE` plays a tape back, windowed or headless, and stops at
// the first second whose state differs; the replay screen (from the end popups) shows the
// last run with play, pause, slow motion, scrubbing and three kinds of camera; in career
// levels the best run so far drives along as a ghost; `crashcourse replays` lists, exports
// and imports tapes.
#include <string>
#include <vector>

namespace cc {
class Transform;
struct AppOptions;
struct GameOption;
}

namespace content::replay {

/// The car build hook that fits the recorder, the tape player or the ghost (idempotent).
void RegisterReplayContent();
/// The game's replay option for the command line.
cc::GameOption ReplayOption();
/// With `--replay FILE`: checks the tape, says in one line why it is refused (exit code 1),
/// else sets the run up to play it (start scene, the store kept in memory only). Returns < 0
/// to go on.
int PrepareReplayRun(cc::AppOptions& options);
/// Creates the persistent director that offers the replay screen after a level.
void StartReplayDirector();
/// Starts watching the tape at `path` on the replay screen; false (logged) when it is refused.
bool WatchTape(const std::string& path);
/// Adds the ghost car's on/off switch to the settings panel `panel` (its store key "GhostCar").
void AddGhostSetting(cc::Transform* panel);
/// `crashcourse replays list|export N FILE|import FILE [--data-dir DIR]`.
int RunReplaysCommand(const std::vector<std::string>& args);

/// Names of the replay screen's objects (tests and the scripted player tap them).
inline constexpr const char* kReplayButton = "ReplayButton";
inline constexpr const char* kReplayCanvas = "ReplayCanvas";
inline constexpr const char* kReplayPlayPause = "ReplayPlayPause";
inline constexpr const char* kReplaySlowQuarter = "ReplaySlow025";
inline constexpr const char* kReplaySlowHalf = "ReplaySlow05";
inline constexpr const char* kReplayNormalSpeed = "ReplaySpeed1";
inline constexpr const char* kReplayBack = "ReplayBack5";
inline constexpr const char* kReplayForward = "ReplayForward5";
inline constexpr const char* kReplayFollowCamera = "ReplayCamFollow";
inline constexpr const char* kReplayOrbitCamera = "ReplayCamOrbit";
inline constexpr const char* kReplayTracksideCamera = "ReplayCamTrackside";
inline constexpr const char* kReplayExit = "ReplayExit";
inline constexpr const char* kReplayStatus = "ReplayStatus";
inline constexpr const char* kGhostCar = "GhostCar";
inline constexpr const char* kGhostSetting = "Ghost Car Setting";

}  // namespace content::replay

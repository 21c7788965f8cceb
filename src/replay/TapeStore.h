#pragma once
// Where tapes live: "replays/" in the data folder holds the last kKeptRuns runs
// ("run-<unix time>-<n>.cctape", the oldest removed as new ones come) and, apart from them,
// the fastest completed run of each career level ("best-level-<n>.cctape"). Every tape is
// written to a temporary file, flushed to disk and renamed over, so a crash leaves either
// the old file or the new one, never half a tape.
#include <string>
#include <vector>

#include "replay/RunTape.h"

namespace replay {

inline constexpr int kKeptRuns = 20;
inline constexpr const char* kTapeExtension = ".cctape";

/// The tapes folder inside `dataDir`.
std::string TapesFolder(const std::string& dataDir);
/// The best tape of career scene `scene` (it may not exist).
std::string BestTapePath(const std::string& dataDir, int scene);

/// Writes `bytes` to `path` atomically. False, with the reason in `why`, when it cannot.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why);
/// Reads a whole file of at most kMaxTapeBytes (a bigger one reads as its first kMaxTapeBytes + 1 bytes).
[[nodiscard]] bool ReadTapeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* why);
/// Reads and checks the tape at `path`; `result` says why it was refused.
[[nodiscard]] bool LoadTape(const std::string& path, RunTape& tape, TapeReadResult& result, int expectedScene = -1);

/// Keeps a finished run: the newest of the kept runs and, when it completed a career level
/// faster than the kept best (or there is none), that level's best. `savedPath` gets the run's file.
[[nodiscard]] bool SaveRun(const std::string& dataDir, const RunTape& tape, std::string* savedPath, std::string* why);
/// Adds the bytes of a checked tape to the kept runs (import); the same pruning applies.
[[nodiscard]] bool AddRunFile(const std::string& dataDir, const std::vector<uint8_t>& bytes, std::string* savedPath,
                              std::string* why);
/// The kept runs, newest first.
std::vector<std::string> ListRuns(const std::string& dataDir);
/// The kept best tapes, by level.
std::vector<std::string> ListBests(const std::string& dataDir);

}  // namespace replay

#pragma once
// A career level as the level files in assets/levels describe it: the ring course, the
// objective, and the stunt track the course runs over. One JSON file per level,
// "levelNN.json" (NN = level number, two digits).
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace content::career {

/// One ring of the course. `speed` and `via` only guide the autopilot.
struct RingData {
  cc::Vec3 position{0, 0, 0};
  /// Speed to pass this ring at, m/s (0: the autopilot picks one from the course's turns).
  float speed = 0;
  /// Points to drive over before this ring (lining up with a ramp), in order.
  std::vector<cc::Vec3> via;
};

enum class TrackPieceKind {
  /// A slab whose top surface runs straight from `from` to `to` (a sloped one is a ramp).
  Road,
  /// A solid box centred on `center`, turned `yaw` degrees about the vertical.
  Box,
};

struct TrackPiece {
  TrackPieceKind kind = TrackPieceKind::Road;
  cc::Vec3 from{0, 0, 0}, to{0, 0, 1};
  float width = 12;
  float thickness = 1;
  cc::Vec3 center{0, 0, 0}, size{1, 1, 1};
  float yaw = 0;
  /// Empty: the kind's usual colour.
  std::optional<cc::Color> color;
};

struct LevelData {
  int level = 0;
  std::string title;
  std::vector<RingData> rings;
  bool timeMode = false;
  /// Seconds; the countdown's start in timed levels (and the budget of the autopilot test).
  float timeLimit = 120;
  bool mirror = false;
  bool destruction = false;
  /// Destruction goal counted like the rings (ring 0 included): destroy `destructionAmount` − 1.
  int destructionAmount = 0;
  bool speedTrap = false;
  float speedTrapTarget = 0;
  /// Height of the flat ground under the track, metres.
  float groundHeight = 0;
  std::vector<TrackPiece> track;

  /// Ring positions in authored order.
  std::vector<cc::Vec3> RingPositions() const;
};

/// "levels/levelNN.json" under the game's data files.
std::string LevelFilePath(int level);
/// Parses one level file. On failure returns nothing and says why in `error` (file, field).
std::optional<LevelData> ParseLevel(const std::string& jsonText, std::string& error);
std::optional<LevelData> LoadLevelFile(const std::string& path, std::string& error);
/// The level file of career level `level`; logs an error line and returns nothing on failure.
std::optional<LevelData> LoadLevel(int level);

}  // namespace content::career

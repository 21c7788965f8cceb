#pragma once
// The game's scenes by build index, and the arithmetic other modules rely on. Every module
// that loads or tests for a scene uses these names; no scene number is written anywhere else.
namespace flow {

inline constexpr int kBootScene = 0;          ///< consent screen, remote settings, splash
inline constexpr int kWelcomeLevel = 1;       ///< the timed first-run drive
inline constexpr int kMainMenu = 2;           ///< menu with garage, modes, settings, achievements
inline constexpr int kLevelSelection = 3;     ///< the career's level buttons
inline constexpr int kFreeMode = 4;           ///< free roam and stunt mode
inline constexpr int kPoliceChase = 5;        ///< the police chase
inline constexpr int kFirstCareerLevel = 6;   ///< career level n is scene n + 5
inline constexpr int kCareerLevelCount = 16;
inline constexpr int kLastCareerLevel = kFirstCareerLevel + kCareerLevelCount - 1;
/// Scenes after the game's own list, for testing and watching engine features.
inline constexpr int kRenderTestScene = 22;
inline constexpr int kTestTrackScene = 23;
inline constexpr int kCrashTestScene = 24;
inline constexpr int kHazardTestScene = 25;  ///< one of every moving stunt hazard in a row
inline constexpr int kSceneryTestScene = 26;  ///< one of every building and tree of the dressing

/// Names the menus load scenes by (the other scenes have no name).
inline constexpr const char* kMainMenuName = "Main Menu";
inline constexpr const char* kLevelSelectionName = "Level Selection";
inline constexpr const char* kRenderTestName = "render-test";
inline constexpr const char* kTestTrackName = "test-track";
inline constexpr const char* kCrashTestName = "crash-test";
inline constexpr const char* kHazardTestName = "hazard-test";
inline constexpr const char* kSceneryTestName = "scenery-test";

/// Build index of career level `level` (1..16).
constexpr int CareerLevelScene(int level) { return level + kFirstCareerLevel - 1; }
/// Career level number of scene `buildIndex` (scene 6 is level 1).
constexpr int CareerLevelOf(int buildIndex) { return buildIndex - kFirstCareerLevel + 1; }
constexpr bool IsCareerLevel(int buildIndex) {
  return buildIndex >= kFirstCareerLevel && buildIndex <= kLastCareerLevel;
}

static_assert(CareerLevelScene(16) == 21 && CareerLevelOf(6) == 1);

}  // namespace flow

#pragma once
// Build indices of the game's scenes.
namespace content {
inline constexpr int kBootScene = 0;
inline constexpr int kWelcomeLevel = 1;
inline constexpr int kMainMenu = 2;
inline constexpr int kLevelSelection = 3;
inline constexpr int kFreeMode = 4;
inline constexpr int kPoliceChase = 5;
inline constexpr int kFirstCareerLevel = 6;  // career level n is scene n + 5
inline constexpr int kLastCareerLevel = 21;
/// Scenes after the game's own list, for testing and watching engine features.
inline constexpr int kRenderTestScene = 22;
inline constexpr int kTestTrackScene = 23;

void BuildBootScene();
void RegisterLoadingScreenPrefab();
/// A scene whose content is not built yet: a camera and a caption.
void BuildPlaceholderScene(int buildIndex, const char* title);
}  // namespace content

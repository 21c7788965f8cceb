#pragma once
// Tags, messages and the names of shared objects: the object that is built with one of these
// and the code that looks it up use the same constant, so a rename cannot split them.
namespace flow {

namespace tags {
inline constexpr const char* kCar = "Car";                ///< root of the player's car
inline constexpr const char* kCanves = "Canves";          ///< the level HUD canvas
inline constexpr const char* kLevelManager = "LevelManager";
inline constexpr const char* kPickUp = "PickUp";          ///< the ring that is due
inline constexpr const char* kArrow = "Arrow";            ///< the guidance arrow
inline constexpr const char* kCameraPivot = "CameraPivot";
inline constexpr const char* kMainCamera = "MainCamera";
inline constexpr const char* kUntagged = "Untagged";
}  // namespace tags

namespace messages {
inline constexpr const char* kLoadLevel = "LoadLevel";        ///< int: the scene index
inline constexpr const char* kGameOver = "GameOver";
inline constexpr const char* kLevelComplete = "LevelComplete";
inline constexpr const char* kUpdateCoins = "UpdateCoins";
}  // namespace messages

namespace names {
/// Object template of the loading screen; senders instantiate it, then send "LoadLevel".
inline constexpr const char* kLoadingScreenPrefab = "loading screen canvas";
/// Object template of one course ring.
inline constexpr const char* kRingPrefab = "Ring";
/// Resource folder of the player's cars: "PlayerCars/" + car name.
inline constexpr const char* kPlayerCarsFolder = "PlayerCars/";
/// Groups and texts of the level HUD that the level controller switches and fills.
inline constexpr const char* kDestructionGroup = "destruction objects";
inline constexpr const char* kSpeedTrapGroup = "speedTrap objects";
inline constexpr const char* kLevelTimerGroup = "levelTimer";
inline constexpr const char* kTimerText = "timerText";
/// The consent screen's accept button.
inline constexpr const char* kConsentAccept = "ConsentAccept";
}  // namespace names

}  // namespace flow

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
inline constexpr const char* kAdmob = "admob";  ///< the persistent ad object
inline constexpr const char* kPlayer = "Player";  ///< what swinging barriers open for, besides the car
}  // namespace tags

namespace messages {
inline constexpr const char* kLoadLevel = "LoadLevel";        ///< int: the scene index
inline constexpr const char* kGameOver = "GameOver";
inline constexpr const char* kLevelComplete = "LevelComplete";
inline constexpr const char* kUpdateCoins = "UpdateCoins";
// Sent by the ad button set to the object tagged "admob"; nothing answers them yet.
inline constexpr const char* kShowVideoAdsAchievement = "ShowVideoAdsAchievement";
inline constexpr const char* kCacheInterstitialNew = "CacheInterstitialNew";
inline constexpr const char* kShowAdsMainMenu = "ShowAdsMainMenu";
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
inline constexpr const char* kAdsManagerObject = "AdsManager";  ///< carries the ad facade and client
/// The main menu's root object (MainMenu and CarSelection live on it; its first child is the
/// root panel), the achievement screen's manager and panel objects.
inline constexpr const char* kMainMenuObject = "Main Menu";
inline constexpr const char* kAchievementManager = "Achievement Manager";
inline constexpr const char* kAchievementPanel = "Achievement Panel";
/// The scene's sun, by either spelling (the first one is looked for first).
inline constexpr const char* kSunName = "Directional light";
inline constexpr const char* kSunNameAlt = "Directional Light";
/// Object template of the settings panel, shown in the menu and opened from a level's pause
/// panel (instantiate it under a canvas and activate it).
inline constexpr const char* kSettingPanelPrefab = "SettingPanel";
/// Resource of the reflection cubemap of high quality.
inline constexpr const char* kStudioCubeMap = "HDRStudioCubeMap";
/// The level scenes' camera object and the HUD's camera slider, looked up by name.
inline constexpr const char* kMainCameraObject = "Main Camera";
inline constexpr const char* kCameraSlider = "Slider";
/// The level HUD's groups and popups (objects under the canvas tagged "Canves").
inline constexpr const char* kHudGroup = "HUD";
inline constexpr const char* kPausePanel = "PausePanel";
inline constexpr const char* kCompletePopup = "completePopup";
inline constexpr const char* kLosePopup = "losePopup";
inline constexpr const char* kWelcomePopup = "welcomePopUp";
inline constexpr const char* kGoToHomePopup = "goToHomePopUp";
inline constexpr const char* kSkipPopup = "skipPopUp";
/// The police chase's popups on the level HUD and their buttons.
inline constexpr const char* kChaseObjectivePanel = "policeCarChase";
inline constexpr const char* kChaseObjectiveButton = "ChaseObjectiveButton";
inline constexpr const char* kChaseWavePopup = "chaseWavePopUp";
inline constexpr const char* kChaseWaveButton = "ChaseWaveButton";
inline constexpr const char* kChaseEndPopup = "levelEndPopUp";
inline constexpr const char* kChaseEndHomeButton = "ChaseEndHomeButton";
inline constexpr const char* kChaseEndRestartButton = "ChaseEndRestartButton";
/// Camera templates of the chase: the slow-motion wreck shot and a hurdle's fixed view.
inline constexpr const char* kStuntCameraPrefab = "StuntCamera";
inline constexpr const char* kHurdleCameraPrefab = "HurdleCamera";
/// Buttons a player (and the scripted player) presses by name.
inline constexpr const char* kWelcomeStartButton = "WelcomeStartButton";
inline constexpr const char* kGoHomeButton = "GoHomeButton";
inline constexpr const char* kCompleteHomeButton = "CompleteHomeButton";
inline constexpr const char* kCompleteNextButton = "CompleteNextButton";
inline constexpr const char* kCompleteRestartButton = "CompleteRestartButton";
inline constexpr const char* kLoseHomeButton = "LoseHomeButton";
inline constexpr const char* kLoseRestartButton = "LoseRestartButton";
inline constexpr const char* kResumeButton = "ResumeButton";
inline constexpr const char* kPauseRestartButton = "PauseRestartButton";
inline constexpr const char* kPauseHomeButton = "PauseHomeButton";
inline constexpr const char* kTiltButton = "TiltButton";
inline constexpr const char* kButtonSchemeButton = "ButtonSchemeButton";
inline constexpr const char* kAccelButton = "AccelButton";
inline constexpr const char* kBrakeButton = "BrakeButton";
inline constexpr const char* kLeftButton = "LeftButton";
inline constexpr const char* kRightButton = "RightButton";
inline constexpr const char* kHandbrakeButton = "HandbrakeButton";
inline constexpr const char* kBoostButton = "BoostButton";
inline constexpr const char* kRollLeftButton = "RollLeftButton";
inline constexpr const char* kRollRightButton = "RollRightButton";
inline constexpr const char* kPauseButton = "PauseButton";
inline constexpr const char* kRepairButton = "RepairButton";
inline constexpr const char* kResetButton = "ResetButton";
inline constexpr const char* kSkipButton = "SkipButton";
inline constexpr const char* kSkipGemButton = "SkipGemButton";
inline constexpr const char* kSkipVideoButton = "SkipVideoButton";
inline constexpr const char* kRespawnButton = "RespawnButton";
inline constexpr const char* kCameraButton = "CameraButton";
inline constexpr const char* kReward2xButton = "Reward2xButton";
}  // namespace names

}  // namespace flow

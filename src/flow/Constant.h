#pragma once
// Names of the saved-progress keys, and the outside links the menus open.
#include <string>

class Constant {
 public:
  // Keys of the saved progress. Some are reserved names that nothing reads or writes.
  static inline const std::string levelCompleted = "LevelCompleted";
  static inline const std::string totalPlayerUnlocked = "TotalPlayerUnlocked";
  static inline const std::string levelSelected = "LevelSelected";
  static inline const std::string playerSelected = "PlayerSelected";
  static inline const std::string playerCash = "PlayerCash";
  static inline const std::string playerUnlocked = "PlayerUnlocked";
  static inline const std::string stopButtonPressed = "StopButtonPressed";
  static inline const std::string rateGame = "RateGame";
  static inline const std::string enableCount = "EnableCount";
  static inline const std::string tutorial = "Tutorial";
  static inline const std::string rateURL = "RateURL";
  static inline const std::string policeModeUnlocked = "PoliceModeUnlocked";
  static inline const std::string Quality = "Quality";
  static inline const std::string isQualitySet = "IsQualitySet";
  static inline const std::string Shadow = "Shadow";
  static inline const std::string SoundVolume = "Sound";
  static inline const std::string Vibration = "Vibration";
  static inline const std::string AndriodAppId = "AndriodAppId";
  static inline const std::string IosAppId = "IosAppId";
  static inline const std::string AndriodBanner = "AndriodBanner";
  static inline const std::string IosBanner = "IosBanner";
  static inline const std::string AndriodInterstitial = "AndriodInterstitial";
  static inline const std::string IosInterstitial = "IosInterstitial";
  static inline const std::string AndroidRewarded = "AndroidRewarded";
  static inline const std::string IosRewarded = "IosRewarded";
  static inline const std::string Andriod_UAds = "Andriod_UAds";
  static inline const std::string Ios_UAds = "Ios_UAds";

  // Outside links: configuration read from config/links.json in the game's data files the
  // first time one is used. A missing file or key leaves the link empty (nothing opens).
  static const std::string& m_MoreGames();
  static const std::string& m_RateUS();
  static const std::string& m_PrivacyPolicy();
  static const std::string& m_FacebookShare();
  static const std::string& m_FacebookLike();

  /// Reads the links again from `path` (tests and other builds point it elsewhere).
  static void LoadLinks(const std::string& path);
};

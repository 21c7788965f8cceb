#pragma once
// Names of the saved-progress keys, and the outside links the menus open.
#include <string>

#include "flow/Keys.h"

class Constant {
 public:
  // Keys of the saved progress. The keys in use are the key table's own names; the others
  // are reserved names that nothing reads or writes.
  static inline const std::string levelCompleted = "LevelCompleted";
  static inline const std::string totalPlayerUnlocked = "TotalPlayerUnlocked";
  static inline const std::string levelSelected = "LevelSelected";
  static inline const std::string playerSelected = "PlayerSelected";
  static inline const std::string playerCash = "PlayerCash";
  static inline const std::string playerUnlocked = "PlayerUnlocked";
  static inline const std::string stopButtonPressed = "StopButtonPressed";
  static inline const std::string& rateGame = flow::keys::RateGame.name;
  static inline const std::string& enableCount = flow::keys::EnableCount.name;
  static inline const std::string tutorial = "Tutorial";
  static inline const std::string& rateURL = flow::keys::RateURL.name;
  static inline const std::string& policeModeUnlocked = flow::keys::PoliceModeUnlocked.name;
  static inline const std::string& Quality = flow::keys::Quality.name;
  static inline const std::string isQualitySet = "IsQualitySet";
  static inline const std::string Shadow = "Shadow";
  static inline const std::string& SoundVolume = flow::keys::Sound.name;
  static inline const std::string Vibration = "Vibration";
  static inline const std::string& AndriodAppId = flow::keys::AndriodAppId.name;
  static inline const std::string& IosAppId = flow::keys::IosAppId.name;
  static inline const std::string& AndriodBanner = flow::keys::AndriodBanner.name;
  static inline const std::string& IosBanner = flow::keys::IosBanner.name;
  static inline const std::string& AndriodInterstitial = flow::keys::AndriodInterstitial.name;
  static inline const std::string& IosInterstitial = flow::keys::IosInterstitial.name;
  static inline const std::string& AndroidRewarded = flow::keys::AndroidRewarded.name;
  static inline const std::string& IosRewarded = flow::keys::IosRewarded.name;
  static inline const std::string& Andriod_UAds = flow::keys::Andriod_UAds.name;
  static inline const std::string& Ios_UAds = flow::keys::Ios_UAds.name;

  // Outside links: configuration read from config/links.json in the game's data files the
  // first time one is used. A missing file or key leaves the link empty (nothing opens).
  static const std::string& m_MoreGames();
  static const std::string& m_RateUS();
  static const std::string& m_PrivacyPolicy();
  static const std::string& m_FacebookShare();
  static const std::string& m_FacebookLike();
  /// The game's own store page (without a query) and its package id, for the share link.
  static const std::string& m_StorePage();
  static const std::string& m_PackageId();

  /// Reads the links again from `path` (tests and other builds point it elsewhere).
  static void LoadLinks(const std::string& path);
};

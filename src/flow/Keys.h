#pragma once
// The saved-progress keys: one row per key with its type and the default a read uses, read
// and written through typed accessors, so a key's name, type and default are written once.
//
//   flow::keys::Coins.Set(flow::keys::Coins.Get() + 2000);
//   flow::keys::Car.Get(3)            // the key "Car3"
//
// A read never writes: an absent key gives the row's default. Keys that the game reads
// "without a default" use 0, 0.0f or "" as their default here.
#include <string>
#include "flow/Keys.h"

namespace flow {

/// A stored int under a fixed name.
struct IntKey {
  std::string name;
  int fallback = 0;
  int Get() const;
  void Set(int value) const;
  /// Reads, adds `delta`, writes back; returns the new value.
  int Add(int delta) const;
  bool Exists() const;
};

/// A stored float under a fixed name (achievement counters are floats even where they count).
struct FloatKey {
  std::string name;
  float fallback = 0;
  float Get() const;
  void Set(float value) const;
  float Add(float delta) const;
  /// Writes `value` when it is larger than the stored value.
  void Raise(float value) const;
};

/// A stored string under a fixed name.
struct StringKey {
  std::string name;
  std::string fallback;
  std::string Get() const;
  void Set(const std::string& value) const;
};

/// Ints under a prefix followed by a number in decimal, with no separator ("Car" + 3 = "Car3").
struct IntKeyFamily {
  std::string prefix;
  int fallback = 0;
  /// The key's name for `number`.
  std::string Name(int number) const;
  int Get(int number) const;
  void Set(int number, int value) const;
};

/// Strings under a prefix followed by a number in decimal ("CarColor" + 3 = "CarColor3").
struct StringKeyFamily {
  std::string prefix;
  std::string fallback;
  std::string Name(int number) const;
  std::string Get(int number) const;
  void Set(int number, const std::string& value) const;
  bool Exists(int number) const;
};

namespace keys {

// Progress and currencies.
inline const IntKey Coins{"Coins", 0};
inline const IntKey Gems{"Gems", 0};
inline const IntKey IsFirstRun{"IsFirstRun", 0};
/// Highest unlocked career level; raised to n + 1 when level n is completed, never lowered.
inline const IntKey LevelComplete{"LevelComplete", 1};
/// "Career", "Free" or "PoliceCarChase"; empty on a fresh install.
inline const StringKey Mode{"Mode", ""};
inline const IntKey IsStuntMode{"IsStuntMode", 0};
inline const IntKey PoliceModeUnlocked{"PoliceModeUnlocked", 0};
inline const IntKey CarSelected{"CarSelected", 0};
/// 1 = car n is owned.
inline const IntKeyFamily Car{"Car", 0};
inline const IntKey EggCollected{"EggCollected", 0};
inline const IntKeyFamily IsGiftCollected{"IsGiftCollected", 0};
inline const IntKeyFamily IsGiftCollectedSpecial{"IsGiftCollectedSpecial", 0};
inline const IntKey Easter{"Easter", 0};
inline const IntKey HitPoints{"HitPoints", 0};
/// The garage paint committed for car n, as eight hex digits "RRGGBBAA"; absent = the car's
/// stock paint. Written when the player paints or resets a car, read when the garage and the
/// levels build the car, so a chosen colour survives a restart.
inline const StringKeyFamily CarColor{"CarColor", ""};

// Achievement counters and statistics (floats).
inline const FloatKey Levels{"Levels", 0};
inline const FloatKey LevelsPlayedCount{"LevelsPlayedCount", 0};
inline const FloatKey LevelRestarted{"LevelRestarted", 0};
inline const FloatKey CarRepaired{"CarRepaired", 0};
inline const FloatKey VehiclePurchase{"VehiclePurchase", 0};
inline const FloatKey FreeMode{"FreeMode", 0};
inline const FloatKey StuntMode{"StuntMode", 0};
inline const FloatKey LikeFacebook{"LikeFacebook", 0};
inline const FloatKey Share{"Share", 0};
inline const FloatKey RateGame{"RateGame", 0};
// Written by the vehicle package's stunt detector under the same names.
inline const FloatKey JumpDistance{"JumpDistance", 0};
inline const FloatKey SingleJumpDistance{"SingleJumpDistance", 0};
inline const FloatKey TotalDrift{"TotalDrift", 0};
inline const FloatKey SingleDrift{"SingleDrift", 0};
inline const FloatKey DriftDistance{"DriftDistance", 0};
inline const FloatKey SingleDriftDistance{"SingleDriftDistance", 0};

// Achievement bookkeeping.
inline const IntKey TierNo{"TierNo", 0};
/// 1 = task n (0, 1 or 2) of the current tier was collected or skipped.
inline const IntKeyFamily Achievement{"Achievement", 0};
inline const IntKey Skip{"Skip", 0};

// Settings.
inline const IntKey Sound{"Sound", 1};
inline const IntKey Quality{"Quality", 0};
inline const IntKey ShadowToggle{"ShadowToggle", 1};
/// "Tilt" or "Button"; a missing value counts as "Button" everywhere.
inline const StringKey GameMode{"GameMode", "Button"};
inline const IntKey cam_Option{"cam_Option", 1};
/// 1 = the best run of a career level drives along as a ghost car; 0 = no ghost.
inline const IntKey GhostCar{"GhostCar", 1};

// Rating and sharing.
inline const IntKey EnableCount{"EnableCount", 0};
inline const IntKey Rate{"Rate", 0};
inline const StringKey RateURL{"RateURL", ""};
inline const IntKey NUMOFLEVELPLAYED{"NUMOFLEVELPLAYED", 2};

// Advertising, consent and remote configuration. The ids arrive from the remote settings;
// no id is built into the game.
inline const IntKey ConsentPopUp{"ConsentPopUp", 0};
inline const IntKey Initiilzed{"Initiilzed", 0};
inline const StringKey AndriodAppId{"AndriodAppId", ""};
inline const StringKey IosAppId{"IosAppId", ""};
inline const StringKey AndriodBanner{"AndriodBanner", ""};
inline const StringKey IosBanner{"IosBanner", ""};
inline const StringKey AndriodInterstitial{"AndriodInterstitial", ""};
inline const StringKey IosInterstitial{"IosInterstitial", ""};
inline const StringKey AndroidRewarded{"AndroidRewarded", ""};
inline const StringKey IosRewarded{"IosRewarded", ""};
inline const StringKey Andriod_UAds{"Andriod_UAds", ""};
inline const StringKey Ios_UAds{"Ios_UAds", ""};
/// Index of the next cross-promotion creative to cache; wraps to 0.
inline const IntKey lastAdLoaded_Vep{"lastAdLoaded_Vep", 0};

// Analytics. Events go to the collector at this address (https; http only to this machine)
// once the player has consented; empty, the default, sends nothing and only keeps the log.
inline const StringKey AnalyticsCollector{"AnalyticsCollector", ""};

}  // namespace keys

/// Game mode values stored under "Mode", and the HUD's fourth mode name (never stored).
namespace modes {
inline constexpr const char* kCareer = "Career";
inline constexpr const char* kFree = "Free";
inline constexpr const char* kPoliceCarChase = "PoliceCarChase";
inline constexpr const char* kWelcomeLevel = "WelcomeLevel";
}  // namespace modes

/// Control schemes stored under "GameMode".
namespace controlSchemes {
inline constexpr const char* kTilt = "Tilt";
inline constexpr const char* kButton = "Button";
}  // namespace controlSchemes

}  // namespace flow

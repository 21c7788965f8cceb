#pragma once
// Copies the remote ad configuration into the key-value store and only then switches the
// ad objects on, so the ad client reads fresh ad unit ids when it starts. On the first run
// it waits for the library's downloads; on later runs it uses the settings file of the
// previous run at once. It also forwards the new-game link queries.
//
// (The library has its own class VEP_Ads, vep::VEP_Ads, for the settings file.)
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "promo/vep/VEP_Data.h"

namespace vep {
class VEP_Settings;
}

class VEP_Ads : public cc::Component {
 public:
  /// Store key: 1 once a first run has completed the remote chain (spelled so).

  /// The library component, set by the scene.
  cc::Ref<vep::VEP_Settings> VEP_Settings_instance;
  /// The remote settings last copied to the store.
  std::optional<vep::RemoteSettings_VEP> remote_set_;
  /// The object carrying the ad facade and the ad client; inactive until the ad ids are in
  /// the store.
  cc::Ref<cc::GameObject> adsManager;

  void Start() override;

  /// Copies the ad keys, then writes "RateURL" from the library's rate link.
  void GetRemoteSettings();
  /// Takes the library's remote settings into remote_set_ and writes the ten ad keys.
  void GetRemoteValues();
  /// The store link of the first promoted game, or "".
  std::string NewGameLink();
  /// Opens the first promoted game's store page once the library has its data.
  void ShowNewGameAd();

 private:
  cc::Sequence FirstRun();
  void ActivateAds();
};

#pragma once
// The settings panel (main menu and levels): sound, shadows and a two-step graphics
// quality, each stored at once and shown with a selected / not-selected look.
// ChangeShadows applies the stored choices when a level starts; GameSounds plays a click.
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/render/Cubemap.h"
#include "platform/render/Light.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class SettingPanel : public cc::Component {
 public:
  cc::Ref<cc::ui::Button> soundON, soundOFF;
  /// The selected and the not-selected look of a toggle button (sprite names).
  std::string onImage_, offImage_;
  cc::Ref<cc::ui::Button> lowSetting, highSetting, shadowOn, shadowOff;
  std::shared_ptr<cc::Cubemap> cube_Map;
  cc::Ref<cc::ui::Text> coinText, gemText;
  bool isMainMenu = false;

  void OnEnable() override;
  void ShadowChangeOn();
  void ShadowChangeOff();
  void SoundStatus();
  /// true is the sound-off button, false the sound-on button.
  void Sound(bool on);
  /// 0 low, 2 high.
  void qualiySetting_(int index);
  void Qualitysetter_();
};

class ChangeShadows : public cc::Component {
 public:
  void Start() override;
};

class GameSounds : public cc::Component {
 public:
  std::shared_ptr<cc::AudioClip> cilckSound;
  void OnEnable() override;
  void PlayClickSound();

 private:
  cc::Ref<cc::AudioSource> source;
};

/// The scene's sun: the light on "Directional light", else on "Directional Light".
cc::Light* SceneSun();

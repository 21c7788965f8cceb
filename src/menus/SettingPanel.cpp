/*
 * Applies the stored sound, shadow and quality choices to the running scene and shows them on the
 * toggle buttons. OnEnable replays the stored keys through the methods that also serve the
 * buttons, so opening the panel applies the settings as well. ChangeShadows does the shadow and
 * reflection part without a panel, through the same helpers.
 */
#include "menus/SettingPanel.h"

#include "flow/Keys.h"
#include "flow/Tags.h"
#include "flow/UiSound.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/Light.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Image.h"

namespace {
void Look(cc::ui::Button* button, const std::string& sprite) {
  if (!button) return;
  // Only the picture changes; the slicing borders stay.
  if (auto* image = button->gameObject().GetComponent<cc::ui::Image>()) image->sprite.name = sprite;
}

void SunShadows(cc::LightShadows shadows) {
  if (cc::Light* sun = SceneSun()) sun->shadows = shadows;
}

// The mode becomes Custom even for a null cubemap, which is what low quality passes.
void UseReflection(std::shared_ptr<cc::Cubemap> cubemap) {
  cc::RenderSettings& settings = cc::RenderSettings::Current();
  settings.defaultReflectionMode = cc::ReflectionMode::Custom;
  settings.customReflection = std::move(cubemap);
}
}  // namespace

// The second name is tried only if the first finds no object. The result is null when neither
// exists or the object found has no light.
cc::Light* SceneSun() {
  cc::GameObject* sun = cc::GameObject::Find(flow::names::kSunName);
  if (!sun) sun = cc::GameObject::Find(flow::names::kSunNameAlt);
  return sun ? sun->GetComponent<cc::Light>() : nullptr;
}

void SettingPanel::OnEnable() {
  if (isMainMenu) {
    if (coinText) coinText->text = std::to_string(flow::keys::Coins.Get());
    if (gemText) gemText->text = std::to_string(flow::keys::Gems.Get());
  }
  // These are the click handlers, so enabling the panel also runs PlayClick and writes the key
  // back, turning any value other than 1 into 0.
  if (flow::keys::ShadowToggle.Get() == 1) ShadowChangeOn();
  else ShadowChangeOff();
  SoundStatus();
  Qualitysetter_();
}

void SettingPanel::ShadowChangeOn() {
  PlayClick();
  SunShadows(cc::LightShadows::Soft);
  flow::keys::ShadowToggle.Set(1);
  Look(shadowOn.Get(), onImage_);
  Look(shadowOff.Get(), offImage_);
}

void SettingPanel::ShadowChangeOff() {
  PlayClick();
  SunShadows(cc::LightShadows::None);
  flow::keys::ShadowToggle.Set(0);
  Look(shadowOn.Get(), offImage_);
  Look(shadowOff.Get(), onImage_);
}

void SettingPanel::SoundStatus() {
  if (flow::keys::Sound.Get() == 1) {
    Look(soundON.Get(), onImage_);
    Look(soundOFF.Get(), offImage_);
    cc::AudioListener::SetVolume(1);
  } else {
    cc::AudioListener::SetVolume(0);
    if (soundOFF) soundOFF->gameObject().SetActive(true);
    Look(soundON.Get(), offImage_);
    Look(soundOFF.Get(), onImage_);
  }
}

// The argument is the reverse of what is stored: Sound(true) stores 0 and sets the volume to 0,
// Sound(false) stores 1 and sets it to 1.
void SettingPanel::Sound(bool on) {
  PlayClick();
  if (on) {
    flow::keys::Sound.Set(0);
    cc::AudioListener::SetVolume(0);
    Look(soundON.Get(), offImage_);
    Look(soundOFF.Get(), onImage_);
  } else {
    Look(soundON.Get(), onImage_);
    Look(soundOFF.Get(), offImage_);
    flow::keys::Sound.Set(1);
    cc::AudioListener::SetVolume(1);
  }
}

// Only stores the choice; Qualitysetter_ reads it back, so a click and an opening panel take the
// same path.
void SettingPanel::qualiySetting_(int index) {
  PlayClick();
  flow::keys::Quality.Set(index);
  Qualitysetter_();
}

void SettingPanel::Qualitysetter_() {
  const int q = flow::keys::Quality.Get();
  if (q == 0) {
    UseReflection(nullptr);
    Look(lowSetting.Get(), onImage_);
    Look(highSetting.Get(), offImage_);
    cc::SetQualityLevel(0, true);
  } else if (q == 2) {
    // The member shares ownership with the render settings: UseReflection receives a copy of the
    // pointer, so its move leaves cube_Map filled.
    cube_Map = cc::Resources::Load<cc::Cubemap>(flow::names::kStudioCubeMap);
    UseReflection(cube_Map);
    Look(lowSetting.Get(), offImage_);
    Look(highSetting.Get(), onImage_);
    cc::SetQualityLevel(2, true);
  } else {
    // Any other stored level is passed on unchanged, and the reflection and both button looks stay
    // as they were.
    cc::SetQualityLevel(q, true);
  }
}

// Does not set the quality level itself, and leaves the scene's own reflection in place when the
// stored quality is neither 0 nor 2.
void ChangeShadows::Start() {
  const int q = flow::keys::Quality.Get();
  if (q == 0) UseReflection(nullptr);
  else if (q == 2) UseReflection(cc::Resources::Load<cc::Cubemap>(flow::names::kStudioCubeMap));
  if (flow::keys::ShadowToggle.Get() == 1) {
    SunShadows(cc::LightShadows::Soft);
    flow::keys::ShadowToggle.Set(1);
  } else {
    SunShadows(cc::LightShadows::None);
    flow::keys::ShadowToggle.Set(0);
  }
}

void GameSounds::OnEnable() { source = gameObject().GetComponent<cc::AudioSource>(); }

void GameSounds::PlayClickSound() {
  // Stays silent when the object has no audio source or no clip is assigned.
  if (cc::AudioSource* s = source.Get(); s && cilckSound) s->PlayOneShot(cilckSound);
}

/*
 * Reads the stored setting once in Awake, where any value but 1 mutes, and skips unset references
 * and objects that have no AudioSource.
 */
#include "controls/CarSound.h"

#include "flow/Keys.h"
#include "platform/audio/AudioSource.h"

using namespace cc;

void CarSound::Awake() {
  if (flow::keys::Sound.Get() == 1) SoundON();
  else SoundOff();
}

void CarSound::SoundON() { SetMuted(false); }
void CarSound::SoundOff() { SetMuted(true); }

void CarSound::SetMuted(bool muted) {
  for (const Ref<GameObject>* object : {&tirescreech, &wheelsnd, &crashsnd, &boostsnd, &glassbreaksnd, &engine})
    if (GameObject* go = object->Get())
      if (auto* source = go->GetComponent<AudioSource>()) source->mute = muted;
}

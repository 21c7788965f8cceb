/*
 * Forwards the global volume and pause to the current AudioSystem and picks which listener hears.
 * Without a system the setters do nothing and the getters report full volume and not paused.
 * Listeners enter a shared list in the order they were enabled, and Current searches it from the
 * newest end.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

namespace cc {

void AudioListener::SetVolume(float v) {
  if (AudioSystem* s = AudioSystem::Current()) s->listenerVolume = Clamp01(v);
}

float AudioListener::volume() {
  AudioSystem* s = AudioSystem::Current();
  return s ? s->listenerVolume : 1.0f;
}

void AudioListener::SetPause(bool value) {
  if (AudioSystem* s = AudioSystem::Current()) s->paused = value;
}

bool AudioListener::pause() {
  AudioSystem* s = AudioSystem::Current();
  return s && s->paused;
}

namespace {
std::vector<Ref<AudioListener>>& Registry() {
  static std::vector<Ref<AudioListener>> listeners;
  return listeners;
}
}  // namespace

void AudioListener::OnEnable() {
  auto& reg = Registry();
  // Removing an earlier entry moves a re-enabled listener to the end: enabling A, B, then A leaves
  // B, A. Dead references go at the same time.
  std::erase_if(reg, [this](const Ref<AudioListener>& r) { return !r || r.Get() == this; });
  reg.emplace_back(this);
}

AudioListener* AudioListener::Current() {
  auto& reg = Registry();
  // Disabled listeners stay listed and are skipped here, so switching off the newest falls back to
  // the one enabled before it.
  for (auto it = reg.rbegin(); it != reg.rend(); ++it)
    if (AudioListener* l = it->Get(); l && l->IsActiveAndEnabled() && !l->IsDestroying()) return l;
  return nullptr;
}

}  // namespace cc

#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cc {
namespace {
std::vector<Ref<AudioSource>>& Registry() {
  static std::vector<Ref<AudioSource>> sources;
  return sources;
}
uint64_t gNextVoice = 1;
}  // namespace

AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip(o.clip),
      loop(o.loop),
      volume(o.volume),
      pitch(o.pitch),
      mute(o.mute),
      playOnAwake(o.playOnAwake),
      spatialBlend(o.spatialBlend),
      minDistance(o.minDistance),
      maxDistance(o.maxDistance),
      rolloffMode(o.rolloffMode),
      dopplerLevel(o.dopplerLevel),
      destroyWhenDone(o.destroyWhenDone) {}

void AudioSource::Register() {
  if (registered) return;
  registered = true;
  Registry().emplace_back(this);
}

void AudioSource::EnabledSources(std::vector<AudioSource*>& out) {
  auto& reg = Registry();
  std::erase_if(reg, [](const Ref<AudioSource>& r) { return !r; });
  out.clear();
  for (auto& r : reg) {
    AudioSource* s = r.Get();
    if (s->IsActiveAndEnabled() && !s->IsDestroying() && !s->gameObject().IsDestroying()) out.push_back(s);
  }
}

void AudioSource::OnEnable() {
  Register();
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
  if (!clip) return;
  Register();
  if (hasMain) active.erase(active.begin());
  Voice v;
  v.id = gNextVoice++;
  v.clip = clip;
  v.loop = loop;
  active.insert(active.begin(), std::move(v));
  hasMain = true;
}

void AudioSource::Stop() {
  active.clear();
  hasMain = false;
}

void AudioSource::Pause() {
  for (Voice& v : active) v.paused = true;
}

void AudioSource::UnPause() {
  for (Voice& v : active) v.paused = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot) return;
  Register();
  Voice v;
  v.id = gNextVoice++;
  v.clip = std::move(oneShot);
  v.volumeScale = std::max(0.0f, volumeScale);
  active.push_back(std::move(v));
}

bool AudioSource::isPlaying() const {
  return std::any_of(active.begin(), active.end(), [](const Voice& v) { return !v.paused; });
}

float AudioSource::time() const { return hasMain ? static_cast<float>(active.front().position) : 0.0f; }

void AudioSource::SetTime(float seconds) {
  if (!hasMain) return;
  Voice& v = active.front();
  v.position = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(v.clip->length()));
  v.fresh = true;  // the device restarts it at the new place
}

int AudioSource::VoiceCount() const {
  return static_cast<int>(std::count_if(active.begin(), active.end(), [](const Voice& v) { return !v.paused; }));
}

AudioSource* AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vec3& position, float volume) {
  if (!clip) {
    Log::Error("PlayClipAtPoint was given no clip");
    return nullptr;
  }
  if (!AudioSystem::Current()) return nullptr;
  GameObject* go = GameObject::Create("One shot audio");
  go->transform().SetPosition(position);
  AudioSource* source = go->AddComponent<AudioSource>();
  source->clip = std::move(clip);
  source->spatialBlend = 1.0f;
  source->volume = volume;
  source->destroyWhenDone = true;
  source->Play();
  return source;
}

}  // namespace cc

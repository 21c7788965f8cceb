/*
 * Keeps the voices of a source and recycles objects for one-shot sounds. Play and PlayOneShot add
 * entries to `active`; while `hasMain` is true, the front entry is the main clip and the rest are
 * one-shots. A source joins the shared registry when first enabled or played, and EnabledSources
 * lists those able to sound. PlayClipAtPoint takes objects from a pool that PrepareOneShots fills
 * and ReturnOneShot refills.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cc {
namespace {
std::vector<Ref<AudioSource>>& Registry() {
  static std::vector<Ref<AudioSource>> sources = [] {
    std::vector<Ref<AudioSource>> v;
    v.reserve(256);
    return v;
  }();
  return sources;
}
// Switched-off one-shot objects ready for PlayClipAtPoint, oldest first. Objects that went
// with their scene read as null and are dropped when met.
std::vector<Ref<AudioSource>>& OneShotPool() {
  static std::vector<Ref<AudioSource>> pool = [] {
    std::vector<Ref<AudioSource>> v;
    v.reserve(32);
    return v;
  }();
  return pool;
}
constexpr const char* kOneShotName = "One shot audio";
uint64_t gNextVoice = 1;
}  // namespace

// Only settings are copied. Voices, `hasMain` and `registered` belong to the original: with
// `registered` copied as true, Register would return early and the copy would never be listed.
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
  active.reserve(4);  // the clip and a few one-shots at once, without growing while playing
}

void AudioSource::EnabledSources(std::vector<AudioSource*>& out) {
  auto& reg = Registry();
  // Dropping dead references first is what allows the loop below to use r.Get() without a null
  // check.
  std::erase_if(reg, [](const Ref<AudioSource>& r) { return !r; });
  out.clear();
  for (auto& r : reg) {
    AudioSource* s = r.Get();
    if (s->IsActiveAndEnabled() && !s->IsDestroying() && !s->gameObject().IsDestroying()) out.push_back(s);
  }
}

void AudioSource::OnEnable() {
  Register();
  // This runs on every enable, not just the first, so a source switched off and on again starts
  // its clip from the beginning.
  if (playOnAwake && clip) Play();
}

// Voices are discarded, one-shots included, not paused. ReturnOneShot relies on this to silence an
// object before it is pooled.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
  if (!clip) return;
  Register();
  // Only the old main voice is replaced; one-shots behind it keep sounding. The new voice must go
  // back to the front, where time() and SetTime look for it.
  if (hasMain) active.erase(active.begin());
  Voice v;
  // A fresh id makes a restart a new voice, even with the same clip.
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
  // Negative scales become 0, while values above 1 are kept here.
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
  // The limit comes from the voice's own clip, since `clip` may have been changed after Play. On a
  // 2 s clip, SetTime(5) lands at 2.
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
  AudioSource* source = nullptr;
  auto& pool = OneShotPool();
  // The most recently returned object is tried first. Dead or dying ones are popped and dropped
  // until a usable one turns up or the pool is empty.
  while (!pool.empty() && !source) {
    source = pool.back().Get();
    pool.pop_back();
    if (source && (source->IsDestroying() || source->gameObject().IsDestroying())) source = nullptr;
  }
  GameObject* go = nullptr;
  if (source) {
    go = &source->gameObject();
  } else {
    go = GameObject::Create(kOneShotName);
    // The object is switched off before the source is added, so enabling waits until position,
    // clip and settings are in place.
    go->SetActive(false);
    source = go->AddComponent<AudioSource>();
    source->pooledOneShot = true;
  }
  go->transform().SetPosition(position);
  source->clip = std::move(clip);
  source->loop = false;
  source->spatialBlend = 1.0f;
  source->volume = volume;
  source->destroyWhenDone = true;
  go->SetActive(true);
  // Play replaces any main voice that enabling has already started through `playOnAwake`, so the
  // clip is not doubled.
  source->Play();
  return source;
}

void AudioSource::PrepareOneShots(int count) {
  auto& pool = OneShotPool();
  std::erase_if(pool, [](const Ref<AudioSource>& r) { return !r || r->IsDestroying() || r->gameObject().IsDestroying(); });
  // `count` is the number of idle objects wanted, not how many to add: with 3 usable ones pooled
  // and a count of 8, five are created. Objects still playing are not in the pool and do not
  // count.
  while (static_cast<int>(pool.size()) < count) {
    GameObject* go = GameObject::Create(kOneShotName);
    go->SetActive(false);
    AudioSource* source = go->AddComponent<AudioSource>();
    source->pooledOneShot = true;
    source->destroyWhenDone = true;
    source->Register();  // listed now, so its first sound does not grow the registry
    pool.emplace_back(source);
  }
}

void AudioSource::ReturnOneShot(AudioSource& source) {
  source.gameObject().SetActive(false);
  // Letting go of the clip keeps an idle pooled object from holding its samples in memory.
  source.clip.reset();
  OneShotPool().emplace_back(&source);
}

}  // namespace cc

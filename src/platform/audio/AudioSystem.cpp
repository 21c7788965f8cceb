/*
 * Once per frame this turns the enabled sources into a flat list of voice states and passes it to
 * the backend. The listener is read first, because the gain of a 3D voice depends on its distance
 * to it. Each source's voices are then advanced, and either dropped at their end or added to the
 * list. Only after the backend has synced are finished one-shot objects pooled or destroyed.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace cc {
namespace {

// A teleported object (a car put back on the road) would otherwise read as moving faster
// than sound for one frame and shriek; real cars stay far below this.
constexpr float kMaxDopplerSpeed = 150.0f;

Vec3 Velocity(const Vec3& now, const Vec3& before, float dt) {
  // A paused frame has dt 0, so this also prevents a division by zero.
  if (dt <= 0) return {0, 0, 0};
  return ClampMagnitude((now - before) / dt, kMaxDopplerSpeed);
}

class SilentBackend : public AudioBackend {
 public:
  void Sync(const std::vector<AudioVoiceState>&, const AudioListenerState&) override {}
  const char* Name() const override { return "silent"; }
};

}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> b) : backend(b ? std::move(b) : std::make_unique<SilentBackend>()) {
  // Room for a busy level's sources and voices, so a frame with more of them than before
  // does not grow the lists.
  voiceStates.reserve(128);
  sources.reserve(256);
  finished.reserve(32);
}

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::Current() { return Engine::Exists() ? Engine::Get().GetSystem<AudioSystem>() : nullptr; }

// With distances 1 and 500, logarithmic gain is 0.25 at 4 m and stays at 0.002 beyond 500 m, never
// reaching zero. Linear gain between 10 and 110 is 0.5 at 60 m.
float AudioSystem::Attenuation(const AudioSource& source, float distance) {
  float lo = std::max(source.minDistance, 0.001f);
  float hi = std::max(source.maxDistance, lo);
  if (source.rolloffMode == AudioRolloffMode::Linear) {
    if (distance <= lo) return 1.0f;
    if (distance >= hi || hi <= lo) return 0.0f;
    return 1.0f - (distance - lo) / (hi - lo);
  }
  return lo / std::clamp(distance, lo, hi);
}

void AudioSystem::LateFrame() {
  float dt = paused ? 0.0f : Time::unscaledDeltaTime();

  // The listener: the newest enabled one (the camera of the scene just loaded).
  AudioListener* listener = AudioListener::Current();
  listenerState.volume = listenerVolume;
  listenerState.paused = paused;
  if (listener) {
    Vec3 p = listener->transform().position();
    listenerState.velocity = hasListenerPosition ? Velocity(p, lastListenerPosition, dt) : Vec3{0, 0, 0};
    listenerState.position = p;
    listenerState.rotation = listener->transform().rotation();
    lastListenerPosition = p;
    hasListenerPosition = true;
  } else {
    // Position and rotation keep their last values, so 3D gains are still measured from there.
    // Clearing the flag stops the next listener's first frame from reading the jump as speed.
    listenerState.velocity = {0, 0, 0};
    hasListenerPosition = false;
  }

  voiceStates.clear();
  finished.clear();
  AudioSource::EnabledSources(sources);
  for (AudioSource* s : sources) {
    Vec3 pos = s->transform().position();
    s->velocity = s->hasLastPosition ? Velocity(pos, s->lastPosition, dt) : Vec3{0, 0, 0};
    s->lastPosition = pos;
    s->hasLastPosition = true;

    // A non-finite factor would spoil every playback position, so it counts as 1.
    const float scale = std::isfinite(pitchScale) ? std::clamp(pitchScale, 0.01f, 1.0f) : 1.0f;
    float pitch = std::isfinite(s->pitch) ? std::clamp(s->pitch * scale, 0.01f, 10.0f) : 1.0f;
    auto& voices = s->active;
    // The index moves on only when a voice is kept, since erasing shifts the next one into its
    // place.
    for (size_t i = 0; i < voices.size();) {
      AudioSource::Voice& v = voices[i];
      bool isMain = s->hasMain && i == 0;
      if (isMain) v.loop = s->loop;
      bool started = v.fresh;
      v.fresh = false;
      double len = v.clip ? v.clip->length() : 0.0;
      // A voice started since the last frame is not advanced, so the backend receives its exact
      // start offset.
      if (!started && !v.paused) v.position += static_cast<double>(dt) * pitch;
      bool ended = len <= 0;
      // Within half a sample of the end counts as the end: frame times summed in floats
      // fall just short of a clip's length.
      double endAt = v.clip ? len - 0.5 / v.clip->frequency() : 0.0;
      if (!ended && v.position >= endAt) {
        // In a 1 s loop, position 1.25 wraps to 0.25; one just short of the end goes to 0.
        if (v.loop)
          v.position = v.position >= len ? std::fmod(v.position, len) : 0.0;
        else
          ended = true;
      }
      if (ended) {
        voices.erase(voices.begin() + static_cast<long>(i));
        // Otherwise the one-shot now at index 0 would be taken for the clip and given its loop
        // setting.
        if (isMain) s->hasMain = false;
        continue;
      }
      AudioVoiceState st;
      st.id = v.id;
      st.clip = v.clip;
      st.loop = v.loop;
      st.paused = v.paused;
      st.started = started;
      st.offset = v.position;
      st.pitch = pitch;
      float gain = s->mute ? 0.0f : Clamp01(s->volume) * v.volumeScale;
      st.spatial = s->spatialBlend >= 0.5f;
      if (st.spatial) {
        gain *= Attenuation(*s, Distance(pos, listenerState.position));
        st.position = pos;
        st.velocity = s->velocity * std::max(0.0f, s->dopplerLevel);
      }
      // Clamping comes after attenuation, so a volumeScale of 2 at attenuation 0.25 still gives
      // 0.5 at full volume.
      st.gain = Clamp01(gain);
      voiceStates.push_back(std::move(st));
      ++i;
    }
    // Objects are only noted here, because the list being walked holds raw pointers to their
    // sources.
    if (s->destroyWhenDone && voices.empty()) finished.emplace_back(&s->gameObject());
  }
  backend->Sync(voiceStates, listenerState);
  for (auto& ref : finished) {
    GameObject* go = ref.Get();
    if (!go) continue;
    AudioSource* source = go->GetComponent<AudioSource>();
    if (source && source->pooledOneShot) {
      AudioSource::ReturnOneShot(*source);
    } else {
      Destroy(go);
    }
  }
}

AudioSystem* InstallSilentAudio() {
  Engine& engine = Engine::Get();
  // An audio system already installed is kept, whatever its backend.
  if (AudioSystem* s = engine.GetSystem<AudioSystem>()) return s;
  return engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<SilentBackend>()), 100);
}

}  // namespace cc

// Sound through OpenAL Soft. The audio system decides what plays and how loud (volume, mute,
// distance attenuation are already in each voice's gain); this backend only mirrors those
// voices onto OpenAL sources, places them for panning and the doppler shift, and keeps one
// OpenAL buffer per clip.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"

namespace cc {
namespace {

// Our world is left-handed (+z forward); OpenAL's is right-handed. Flipping z keeps left
// and right where the player hears them.
void ToAl(const Vec3& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

class OpenAlBackend : public AudioBackend {
 public:
  OpenAlBackend(ALCdevice* d, ALCcontext* c) : device(d), context(c) {
    alcMakeContextCurrent(context);
    alDistanceModel(AL_NONE);  // attenuation is in the gains the system computes
    alDopplerFactor(1.0f);
    alSpeedOfSound(343.3f);
  }

  ~OpenAlBackend() override {
    alcMakeContextCurrent(context);
    for (VoiceSource& e : sources) {
      alSourceStop(e.source);
      alDeleteSources(1, &e.source);
    }
    for (ALuint src : spare) alDeleteSources(1, &src);
    for (auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
  }

  const char* Name() const override { return "openal"; }

  void Sync(const std::vector<AudioVoiceState>& voices, const AudioListenerState& listener) override {
    ALfloat v[3];
    alListenerf(AL_GAIN, listener.paused ? 0.0f : listener.volume);
    ToAl(listener.position, v);
    alListenerfv(AL_POSITION, v);
    ToAl(listener.velocity, v);
    alListenerfv(AL_VELOCITY, v);
    Vec3 at = listener.rotation * kVecForward, up = listener.rotation * kVecUp;
    ALfloat orientation[6] = {at.x, at.y, -at.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);

    live.clear();
    size_t claimed = 0;  // entries of `sources` taken over by a voice this frame
    for (const AudioVoiceState& voice : voices) {
      if (!voice.clip) continue;
      ALuint src = 0;
      bool fresh = false;
      auto it = std::lower_bound(sources.begin(), sources.end(), voice.id,
                                 [](const VoiceSource& e, uint64_t id) { return e.voiceId < id; });
      if (it != sources.end() && it->voiceId == voice.id && !it->claimed) {
        src = it->source;
        it->claimed = true;
        ++claimed;
      } else {
        // Out of device voices: this one stays silent.
        if (!Acquire(src, live.size() + sources.size() - claimed)) continue;
        alSourcei(src, AL_BUFFER, static_cast<ALint>(BufferFor(voice.clip)));
        fresh = true;
      }
      live.push_back({voice.id, src, false});
      alSourcei(src, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
      alSourcef(src, AL_GAIN, voice.gain);
      alSourcef(src, AL_PITCH, voice.pitch);
      if (voice.spatial) {
        alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
        ToAl(voice.position, v);
        alSourcefv(src, AL_POSITION, v);
        ToAl(voice.velocity, v);
        alSourcefv(src, AL_VELOCITY, v);
      } else {
        const ALfloat zero[3] = {0, 0, 0};
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcefv(src, AL_POSITION, zero);
        alSourcefv(src, AL_VELOCITY, zero);
      }
      ALint state = AL_INITIAL;
      alGetSourcei(src, AL_SOURCE_STATE, &state);
      if (fresh || voice.started) {
        alSourceStop(src);
        alSourcef(src, AL_SEC_OFFSET, static_cast<ALfloat>(voice.offset));
        if (!voice.paused) alSourcePlay(src);
      } else if (voice.paused && state == AL_PLAYING) {
        alSourcePause(src);
      } else if (!voice.paused && state == AL_PAUSED) {
        alSourcePlay(src);
      }
    }
    // Whatever is left has ended or was stopped.
    for (const VoiceSource& e : sources) {
      if (e.claimed) continue;
      alSourceStop(e.source);
      alSourcei(e.source, AL_BUFFER, 0);
      spare.push_back(e.source);
    }
    // Voices arrive in the sound system's order; keep the table sorted for the lookups.
    std::sort(live.begin(), live.end(),
              [](const VoiceSource& a, const VoiceSource& b) { return a.voiceId < b.voiceId; });
    sources.swap(live);
    alGetError();  // errors of a frame are not worth stopping the game for
  }

 private:
  struct VoiceSource {
    uint64_t voiceId;
    ALuint source;
    bool claimed;  // taken over by this frame's voice of the same id
  };

  /// A device source for a new voice while `held` sources are in use.
  bool Acquire(ALuint& src, size_t held) {
    if (!spare.empty()) {
      src = spare.back();
      spare.pop_back();
      return true;
    }
    if (held + 1 > kMaxSources) return false;
    alGetError();
    alGenSources(1, &src);
    return alGetError() == AL_NO_ERROR;
  }

  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = buffers.find(clip); it != buffers.end()) return it->second;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    std::vector<int16_t> pcm = clip->ToInt16();
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                 clip->frequency());
    buffers[clip] = buffer;  // holding the clip keeps its address from being reused
    return buffer;
  }

  // OpenAL Soft mixes 256 mono sources by default; staying below leaves room for others.
  static constexpr size_t kMaxSources = 192;

  ALCdevice* device;
  ALCcontext* context;
  std::map<std::shared_ptr<const AudioClip>, ALuint> buffers;
  // The device source of each voice, sorted by voice id; `live` is next frame's table,
  // built in a buffer kept between frames so a steady frame allocates nothing.
  std::vector<VoiceSource> sources;
  std::vector<VoiceSource> live;
  std::vector<ALuint> spare;
};

}  // namespace

AudioSystem* InstallOpenAlAudio() {
  Engine& engine = Engine::Get();
  if (AudioSystem* s = engine.GetSystem<AudioSystem>()) return s;
  ALCdevice* device = alcOpenDevice(nullptr);
  ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
  if (!context) {
    if (device) alcCloseDevice(device);
    Log::Info("No sound device could be opened; the game runs without sound");
    return InstallSilentAudio();
  }
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  Log::Info("sound: OpenAL on {}", name ? name : "the default device");
  return engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<OpenAlBackend>(device, context)), 100);
}

}  // namespace cc

// Source state in the silent backend: play, loop, stop, one-shots, pitch, real-time
// playback under time scale 0, attenuation, and one-shot objects at a point.
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace cc {
namespace {

std::shared_ptr<AudioClip> Clip(float seconds, const std::string& name = "test") {
  return std::make_shared<AudioClip>(name, 1000, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.25f));
}

class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    Log::SetConsole(false);
    audio = InstallSilentAudio();
  }
  /// Runs frames of 1/50 s (exact in binary steps of the clip's 1 kHz samples).
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(0.02f);
  }
  AudioSource* Source(const std::string& name = "Source") {
    return GameObject::Create(name)->AddComponent<AudioSource>();
  }
  Engine engine;
  AudioSystem* audio = nullptr;
};

TEST_F(AudioTest, ClipPlaysForItsLengthInRealTime) {
  AudioSource* s = Source();
  s->clip = Clip(0.5f);
  Time::SetTimeScale(0);  // the game is paused: sounds still run
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  Run(1);  // the frame it started in does not count
  EXPECT_FLOAT_EQ(s->time(), 0);
  Run(24);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.48f, 1e-4f);
  Run(1);
  EXPECT_FALSE(s->isPlaying());
  Time::SetTimeScale(1);

  // Twice the pitch, half the time.
  s->pitch = 2;
  s->Play();
  Run(13);
  EXPECT_TRUE(s->isPlaying());
  Run(1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, LoopStopPauseAndMute) {
  AudioSource* s = Source();
  s->clip = Clip(0.1f);
  s->loop = true;
  s->Play();
  Run(21);  // 0.4 s: four times round
  EXPECT_TRUE(s->isPlaying());
  EXPECT_LT(s->time(), 0.1f);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  float at = s->time();
  Run(3);
  EXPECT_FLOAT_EQ(s->time(), at);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());

  s->mute = true;
  Run(1);
  ASSERT_EQ(audio->LastVoices().size(), 1u);
  EXPECT_FLOAT_EQ(audio->LastVoices()[0].gain, 0);
  EXPECT_TRUE(s->isPlaying());  // muted sounds keep their time

  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  Run(1);
  EXPECT_TRUE(audio->LastVoices().empty());

  // Switching the loop off lets the clip end at its next pass.
  s->mute = false;
  s->Play();
  Run(5);
  s->loop = false;
  Run(10);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapAndDisableStops) {
  AudioSource* s = Source();
  s->PlayOneShot(Clip(0.2f), 0.5f);
  s->PlayOneShot(Clip(0.6f));
  s->PlayOneShot(nullptr);
  EXPECT_EQ(s->VoiceCount(), 2);
  Run(1);
  ASSERT_EQ(audio->LastVoices().size(), 2u);
  EXPECT_FLOAT_EQ(audio->LastVoices()[0].gain, 0.5f);
  Run(11);
  EXPECT_EQ(s->VoiceCount(), 1);
  EXPECT_TRUE(s->isPlaying());

  s->clip = Clip(1);
  s->Play();
  s->gameObject().SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->gameObject().SetActive(true);
  EXPECT_FALSE(s->isPlaying());

  // A source set to play when enabled starts on its own.
  GameObject* go = GameObject::Create("Engine");
  go->SetActive(false);
  AudioSource* motor = go->AddComponent<AudioSource>();
  motor->clip = Clip(1);
  motor->loop = motor->playOnAwake = true;
  EXPECT_FALSE(motor->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(motor->isPlaying());
}

TEST_F(AudioTest, DistanceAttenuation) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->AddComponent<AudioListener>();
  AudioSource* s = Source();
  s->clip = Clip(5);
  s->loop = true;
  s->spatialBlend = 1;
  s->Play();
  struct Case {
    AudioRolloffMode mode;
    float distance, gain;
  };
  const Case cases[] = {
      {AudioRolloffMode::Logarithmic, 0.5f, 1},   {AudioRolloffMode::Logarithmic, 10, 0.1f},
      {AudioRolloffMode::Logarithmic, 1000, 1.0f / 500}, {AudioRolloffMode::Linear, 1, 1},
      {AudioRolloffMode::Linear, 250.5f, 0.5f},   {AudioRolloffMode::Linear, 600, 0},
  };
  for (const Case& c : cases) {
    s->rolloffMode = c.mode;
    s->transform().SetPosition({c.distance, 0, 0});
    cam->transform().SetPosition({0, 0, 0});
    Run(1);
    ASSERT_EQ(audio->LastVoices().size(), 1u);
    EXPECT_NEAR(audio->LastVoices()[0].gain, c.gain, 1e-5f) << c.distance;
  }
  // A 2D source sounds the same anywhere.
  s->spatialBlend = 0;
  Run(1);
  EXPECT_FLOAT_EQ(audio->LastVoices()[0].gain, 1);
  EXPECT_FALSE(audio->LastVoices()[0].spatial);

  // Moving sources carry a velocity for the doppler shift; a teleport is capped.
  s->spatialBlend = 1;
  s->transform().SetPosition({0, 0, 0});
  Run(1);
  s->transform().SetPosition({0, 0, 0.4f});
  Run(1);
  EXPECT_NEAR(audio->LastVoices()[0].velocity.z, 20, 1e-3f);
  s->transform().SetPosition({0, 0, 1000});
  Run(1);
  EXPECT_NEAR(Magnitude(audio->LastVoices()[0].velocity), 150, 1e-2f);
}

TEST_F(AudioTest, ListenerVolume) {
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
  AudioListener::SetVolume(0);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
  Run(1);
  EXPECT_FLOAT_EQ(audio->LastListener().volume, 0);
  AudioListener::SetVolume(3);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
}

TEST_F(AudioTest, PlayClipAtPointPlaysFromAReusedObject) {
  AudioSource* shot = AudioSource::PlayClipAtPoint(Clip(0.1f, "click4"), {1, 2, 3}, 0.7f);
  ASSERT_NE(shot, nullptr);
  Ref<GameObject> go(&shot->gameObject());
  EXPECT_EQ(go->name, "One shot audio");
  EXPECT_EQ(go->transform().position(), (Vec3{1, 2, 3}));
  EXPECT_FLOAT_EQ(shot->spatialBlend, 1);
  EXPECT_TRUE(shot->isPlaying());
  Time::SetTimeScale(0);
  Run(5);
  EXPECT_TRUE(go->activeSelf());
  Run(2);
  // Switched off after its sound, even while the game is paused, and kept for the next one.
  ASSERT_TRUE(go);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_FALSE(shot->isPlaying());
  Time::SetTimeScale(1);

  AudioSource* next = AudioSource::PlayClipAtPoint(Clip(0.2f, "click5"), {4, 5, 6});
  EXPECT_EQ(next, shot) << "the finished object plays the next one-shot";
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(go->transform().position(), (Vec3{4, 5, 6}));
  EXPECT_FLOAT_EQ(next->volume, 1);
  EXPECT_EQ(next->clip->name, "click5");
  EXPECT_TRUE(next->isPlaying());
  // A second sound while the first still plays gets an object of its own.
  AudioSource* other = AudioSource::PlayClipAtPoint(Clip(0.2f, "click6"), {0, 0, 0});
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, next);

  Log::Capture log;
  EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {0, 0, 0}), nullptr);
  EXPECT_TRUE(log.Contains("no clip"));
}

TEST_F(AudioTest, PreparedOneShotsAreUsedBeforeNewOnes) {
  AudioSource::PrepareOneShots(2);
  const int64_t before = static_cast<int64_t>(FindObjectsOfType<AudioSource>(true).size());
  AudioSource* a = AudioSource::PlayClipAtPoint(Clip(0.1f, "a"), {0, 0, 0});
  AudioSource* b = AudioSource::PlayClipAtPoint(Clip(0.1f, "b"), {0, 0, 0});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(static_cast<int64_t>(FindObjectsOfType<AudioSource>(true).size()), before) << "no object was built";
  AudioSource::PlayClipAtPoint(Clip(0.1f, "c"), {0, 0, 0});
  EXPECT_EQ(static_cast<int64_t>(FindObjectsOfType<AudioSource>(true).size()), before + 1);
}

TEST(AudioClipTest, SamplesAreKeptInRange) {
  AudioClip clip("c", 8000, {0.5f, 2.0f, -3.0f, std::nanf("")});
  EXPECT_EQ(clip.samples(), (std::vector<float>{0.5f, 1.0f, -1.0f, 0.0f}));
  EXPECT_EQ(clip.ToInt16(), (std::vector<int16_t>{16384, 32767, -32767, 0}));
  EXPECT_FLOAT_EQ(clip.length(), 0.0005f);
  auto back = AudioClip::FromInt16("d", 8000, {16384, -32768});
  EXPECT_EQ(back->samples(), (std::vector<float>{0.5f, -1.0f}));
}

}  // namespace
}  // namespace cc

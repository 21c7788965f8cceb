// The OpenAL backend on OpenAL Soft's null driver (no sound card needed): sources play,
// pause, move and stop with the same state as the silent backend, and a device that
// cannot open leaves the game silent instead of failing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/GameClips.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "support/AllocationScope.h"

namespace cc {
namespace {

TEST(OpenAlAudioTest, PlaysTheGameClips) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  Log::SetConsole(false);
  Engine engine;
  Log::Capture log;
  AudioSystem* audio = InstallOpenAlAudio();
  ASSERT_STREQ(audio->BackendName(), "openal") << (log.Lines().empty() ? "" : log.Lines().back().text);
  clips::RegisterGameClips();

  GameObject* cam = GameObject::Create("Main Camera");
  cam->AddComponent<AudioListener>();
  GameObject* car = GameObject::Create("Car");
  AudioSource* motor = car->AddComponent<AudioSource>();
  motor->clip = Resources::Load<AudioClip>(clips::kEngineLoop);
  motor->loop = true;
  motor->spatialBlend = 1;
  motor->Play();
  AudioSource* crash = car->AddComponent<AudioSource>();
  for (const char* name : clips::kCrash) crash->PlayOneShot(Resources::Load<AudioClip>(name), 0.8f);
  AudioSource::PlayClipAtPoint(Resources::Load<AudioClip>(clips::kClick), {0, 0, 0});

  for (int i = 0; i < 120; ++i) {
    car->transform().SetPosition({0, 0, static_cast<float>(i) * 0.5f});  // drives away: doppler
    motor->pitch = 1.0f + static_cast<float>(i) / 100;
    if (i == 30) motor->Pause();
    if (i == 40) motor->UnPause();
    engine.Frame(1 / 60.0f);
  }
  EXPECT_TRUE(motor->isPlaying());
  EXPECT_FALSE(crash->isPlaying());  // the longest crash is 1.4 s, two seconds have passed
  EXPECT_EQ(GameObject::Find("One shot audio"), nullptr);

  // Far more voices than the device mixes: the extra ones stay silent, nothing breaks.
  for (int i = 0; i < 300; ++i) crash->PlayOneShot(Resources::Load<AudioClip>(clips::kClick));
  engine.Frame(1 / 60.0f);
  EXPECT_EQ(crash->VoiceCount(), 300);
  motor->Stop();
  engine.Frame(1 / 60.0f);
  EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

// Sounding voices are mirrored onto the device every frame from tables kept between frames:
// a steady frame with moving, playing sources allocates nothing of ours.
TEST(OpenAlAudioTest, SteadyFramesAllocateNothing) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  Log::SetConsole(false);
  Engine engine;
  AudioSystem* audio = InstallOpenAlAudio();
  ASSERT_STREQ(audio->BackendName(), "openal");
  clips::RegisterGameClips();
  GameObject::Create("Main Camera")->AddComponent<AudioListener>();
  GameObject* car = GameObject::Create("Car");
  for (const char* name : {clips::kEngineLoop, clips::kSiren}) {
    AudioSource* source = car->AddComponent<AudioSource>();
    source->clip = Resources::Load<AudioClip>(name);
    source->loop = true;
    source->spatialBlend = 1;
    source->Play();
  }
  auto drive = [&](int frames, int from) {
    for (int i = from; i < from + frames; ++i) {
      car->transform().SetPosition({0, 0, static_cast<float>(i) * 0.3f});
      engine.Frame(1 / 60.0f);
    }
  };
  drive(10, 0);
  test::AllocationScope scope;
  drive(60, 10);
  EXPECT_EQ(scope.Count(), 0u) << scope.Bytes() << " bytes over 60 frames";
  EXPECT_EQ(audio->LastVoices().size(), 2u);
}

TEST(OpenAlAudioTest, NoDeviceFallsBackToSilence) {
  // OpenAL reads its driver list once per process: check in a fresh one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        Log::SetConsole(false);
        Engine engine;
        Log::Capture log;
        AudioSystem* audio = InstallOpenAlAudio();
        bool silent = std::string(audio->BackendName()) == "silent";
        bool logged = log.Count(LogLevel::Info, "without sound") == 1;
        std::_Exit(silent && logged ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace cc

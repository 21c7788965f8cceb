// The synthesised clips: all present, loud enough without clipping, loops without a seam,
// one-shots ending in silence.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/GameClips.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace cc {
namespace {

struct ClipCase {
  const char* name;
  bool loop;
  float minSeconds, maxSeconds;
};

float Rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0.0f;
}

TEST(GameClipsTest, EveryClipSoundsRight) {
  Log::SetConsole(false);
  Log::Capture log;
  clips::RegisterGameClips();
  // Nothing is synthesised until a sample is read: a silent run knows lengths only.
  EXPECT_FALSE(Resources::Load<AudioClip>(clips::kSiren)->ready());
  std::vector<ClipCase> cases = {
      {clips::kClick, false, 0.02f, 0.2f},       {clips::kRing, false, 0.3f, 1.5f},
      {clips::kClockTicking, true, 1, 1},         {clips::kEngineLoop, true, 0.5f, 2},
      {clips::kTyreScreech, true, 0.5f, 2},       {clips::kWheelRoll, true, 0.5f, 2},
      {clips::kGlassBreak, false, 0.5f, 2},       {clips::kBoost, true, 0.5f, 2},
      {clips::kAlarm, true, 1, 3},                {clips::kSiren, true, 2, 5},
      {clips::kLevelComplete, false, 1, 3},
  };
  for (const char* crash : clips::kCrash) cases.push_back({crash, false, 0.5f, 1.5f});

  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto clip = Resources::Load<AudioClip>(c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, c.name);
    EXPECT_GE(clip->length(), c.minSeconds);
    EXPECT_LE(clip->length(), c.maxSeconds);
    const auto& s = clip->samples();
    float peak = 0, step = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      ASSERT_TRUE(std::isfinite(s[i]));
      peak = std::max(peak, std::fabs(s[i]));
      if (i > 0) step += std::fabs(s[i] - s[i - 1]);
    }
    step /= static_cast<float>(s.size() - 1);
    EXPECT_GT(peak, 0.4f);
    EXPECT_LE(peak, 0.96f);  // headroom: several sounds play at once
    EXPECT_GT(Rms(s, 0, s.size()), 0.02f);
    if (c.loop) {
      // Going round, the last sample leads into the first like any other step does.
      EXPECT_LT(std::fabs(s.back() - s.front()), 4 * step + 0.01f);
    } else {
      size_t tail = static_cast<size_t>(clip->frequency() / 100);
      EXPECT_LT(std::fabs(s.back()), 0.01f);
      EXPECT_LT(Rms(s, s.size() - tail, s.size()), 0.05f);
    }
  }
  // Each clip made exactly the length it was registered with.
  EXPECT_EQ(log.Count(LogLevel::Error, "samples instead of"), 0);

  // The engine loop is mostly low: a motor, not a whine.
  auto engine = Resources::Load<AudioClip>(clips::kEngineLoop);
  const auto& e = engine->samples();
  float lowEnergy = 0, total = 0, smooth = 0;
  for (float x : e) {
    smooth += (x - smooth) * 0.05f;  // about 350 Hz one-pole low pass
    lowEnergy += smooth * smooth;
    total += x * x;
  }
  EXPECT_GT(lowEnergy / total, 0.3f);
}

}  // namespace
}  // namespace cc

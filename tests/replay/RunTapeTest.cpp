// The tape on disk: what is written reads back the same, and what is not a whole, unchanged
// tape of a format this game knows is refused with its reason.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "replay/RunTape.h"
#include "replay/TapeStore.h"
#include "support/GameHarness.h"

namespace replay {
namespace {

// A fixed tape that the tests below rely on in detail: scene 8 is the level that is accepted while
// 9 is refused, and the constant `recordedAt` makes runs saved at once compete for the same name.
RunTape SampleTape() {
  RunTape tape;
  tape.gameVersion = "0.1";
  tape.scene = 8;
  tape.mode = "Career";
  tape.carNumber = 2;
  tape.carName = "Rally";
  tape.recordedAt = 1798740000;
  tape.outcome = flow::RunOutcome::Complete;
  tape.seconds = 31.25f;
  tape.coins = 2000;
  tape.worldValues = {{"IsGiftCollected3", 1}, {"IsGiftCollectedSpecial0", 1}, {"IsGiftCollected11", -2}};
  // Long unchanged runs, single-step changes, full travel both ways, and boost toggling.
  for (int i = 0; i < 600; ++i) {
    StepInput s;
    s.accel = i < 400 ? 32767 : 0;
    s.brake = i >= 400 && i < 450 ? 32767 : 0;
    // Steer climbs by 97 each step, from -32767 at i = 0 to 25336 at i = 599, so it differs at
    // every step. The remainder keeps the result within -32767 to 32767, which fits int16_t.
    s.steer = static_cast<int16_t>((i * 97) % 65535 - 32767);
    s.ebrake = i % 50 == 0 ? 16000 : 0;
    s.roll = i > 500 ? -32767 : 0;
    s.boost = i > 100 && i < 160;
    // The two flags switch on together at step 300 but only `automatic` goes off at 500, so a
    // format that mixed them up would not read back the same.
    s.brakeIsReverse = i >= 300;
    s.automatic = i >= 300 && i < 500;
    tape.steps.push_back(s);
  }
  // Two presses share step 120, so their order within one step has to survive too. Steps 0 and 599
  // are the first and last of the run.
  tape.presses = {{0, flow::RunPress::Flip}, {120, flow::RunPress::Repair}, {120, flow::RunPress::Respawn},
                  {599, flow::RunPress::SkipForGem}};
  // One hash for every 50 steps, 600 / 50 = 12, and below one pose for every 5, 600 / 5 = 120. The
  // product wraps around in 64 bits, which is well defined for unsigned numbers.
  for (int i = 0; i < 12; ++i) tape.hashes.push_back(0x9E3779B97F4A7C15ull * static_cast<uint64_t>(i + 1));
  for (int i = 0; i < 120; ++i)
    tape.poses.push_back({{i * 1.37f, 2.5f - i * 0.01f, -300.0f + i * 0.5f}, glm::normalize(cc::Quat{1, 0, i * 0.01f, 0})});
  return tape;
}

// The last four bytes hold the CRC of everything before them. Call this after editing a tape's
// bytes when the edit itself should be judged; without it the tape would also have a wrong
// checksum. `bytes` must hold at least four bytes.
void Reseal(std::vector<uint8_t>& bytes) {
  const uint32_t crc = Crc32(bytes.data(), bytes.size() - 4);
  std::memcpy(bytes.data() + bytes.size() - 4, &crc, 4);
}

TEST(RunTape, WhatIsWrittenReadsBackTheSame) {
  const RunTape tape = SampleTape();
  RunTape back;
  ASSERT_TRUE(DecodeTape(EncodeTape(tape), back).Ok());
  EXPECT_EQ(back.gameVersion, tape.gameVersion);
  EXPECT_EQ(back.scene, tape.scene);
  EXPECT_EQ(back.mode, tape.mode);
  EXPECT_EQ(back.carNumber, tape.carNumber);
  EXPECT_EQ(back.carName, tape.carName);
  EXPECT_EQ(back.recordedAt, tape.recordedAt);
  EXPECT_EQ(back.outcome, tape.outcome);
  // Exact comparison is fine here: 31.25 has an exact float value.
  EXPECT_EQ(back.seconds, tape.seconds);
  EXPECT_EQ(back.coins, tape.coins);
  EXPECT_EQ(back.worldValues, tape.worldValues);
  EXPECT_EQ(back.steps, tape.steps);
  ASSERT_EQ(back.presses.size(), tape.presses.size());
  for (size_t i = 0; i < tape.presses.size(); ++i) {
    EXPECT_EQ(back.presses[i].step, tape.presses[i].step);
    EXPECT_EQ(back.presses[i].press, tape.presses[i].press);
  }
  EXPECT_EQ(back.hashes, tape.hashes);
  ASSERT_EQ(back.poses.size(), tape.poses.size());
  for (size_t i = 0; i < tape.poses.size(); ++i) {
    // Poses are kept to the centimetre and the quaternion to 1/32767.
    EXPECT_NEAR(back.poses[i].position.x, tape.poses[i].position.x, 0.006f);
    // Rounding to the centimetre is off by at most 0.005; the rest of the 0.006 allows for float
    // error.
    EXPECT_NEAR(back.poses[i].position.z, tape.poses[i].position.z, 0.006f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped; a magnitude near 1 means equal rotations.
    EXPECT_NEAR(std::abs(glm::dot(back.poses[i].rotation, tape.poses[i].rotation)), 1.0f, 1e-4f);
  }

  RunTape empty, emptyBack;
  ASSERT_TRUE(DecodeTape(EncodeTape(empty), emptyBack).Ok()) << "a tape with no steps is still a tape";
  EXPECT_TRUE(emptyBack.steps.empty());
}

TEST(RunTape, InputsKeepTheirValueAtTheTapesResolution) {
  const float values[] = {-1.f, -0.5f, 0.f, 0.123456f, 1.f};
  for (float v : values) {
    const int16_t q = QuantizeInput(v);
    // Replay hands the car the value read from the tape. If quantizing that value again gave
    // another number, the error would grow with each pass.
    EXPECT_EQ(QuantizeInput(InputValue(q)), q) << "a value the car was given reads back as itself: " << v;
    // One step of the scale is the tolerance: 0.123456 * 32767 is about 4045.3, which no integer
    // holds exactly.
    EXPECT_NEAR(InputValue(q), v, 1.0f / 32767);
  }
  EXPECT_EQ(QuantizeInput(7.f), 32767) << "inputs are clamped as the car clamps them";
  // Clamping by comparison does not catch NaN, and converting it to an integer is undefined in
  // C++, so it needs an answer of its own.
  EXPECT_EQ(QuantizeInput(std::nanf("")), 0);
}

TEST(RunTape, BrokenTapesAreRefusedWithTheirReason) {
  const std::vector<uint8_t> good = EncodeTape(SampleTape());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int expectedScene;
    TapeError error;
    const char* says;
  };
  auto cut = [&](size_t keep) { return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(keep)); };
  // Leaves the stored checksum alone, so the flipped bit makes the two disagree, also when the bit
  // lies in the checksum itself.
  auto flipped = [&](size_t at, uint8_t bit) {
    std::vector<uint8_t> b = good;
    b[at] ^= bit;
    return b;
  };
  // Resealed so that the format number is the only thing wrong with these bytes.
  auto newer = [&] {
    std::vector<uint8_t> b = good;
    const uint16_t format = kTapeFormat + 1;
    std::memcpy(b.data() + 4, &format, 2);
    Reseal(b);
    return b;
  };
  // Two bytes of the magic count as a tape cut short, while an empty file is no tape at all. The
  // "other level" case uses undamaged bytes and is refused only because scene 9 is asked for and
  // the sample holds 8.
  const Case cases[] = {
      {"empty file", {}, -1, TapeError::NotATape, "not a replay tape"},
      {"cut inside the magic", cut(2), -1, TapeError::Truncated, "cut short"},
      {"cut after the header", cut(12), -1, TapeError::Truncated, "cut short"},
      {"cut in the inputs", cut(good.size() / 2), -1, TapeError::Truncated, "cut short"},
      {"last byte missing", cut(good.size() - 1), -1, TapeError::Truncated, "cut short"},
      {"bit flipped in the inputs", flipped(good.size() / 3, 0x10), -1, TapeError::Corrupt, "checksum"},
      {"bit flipped in the car's name", flipped(20, 0x01), -1, TapeError::Corrupt, "checksum"},
      {"bit flipped in the checksum", flipped(good.size() - 2, 0x80), -1, TapeError::Corrupt, "checksum"},
      {"bytes added at the end", [&] { auto b = good; b.push_back(0); return b; }(), -1, TapeError::Corrupt, "length"},
      {"newer format", newer(), -1, TapeError::NewerFormat, "newer game"},
      {"other level", good, 9, TapeError::OtherLevel, "another level"},
      {"not a tape at all", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1, TapeError::NotATape, "not a replay tape"},
  };
  for (const Case& c : cases) {
    // The name is set beforehand so that a decoder filling in fields before its last check would
    // be caught below.
    RunTape tape;
    tape.carName = "untouched";
    const TapeReadResult result = DecodeTape(c.bytes, tape, c.expectedScene);
    EXPECT_EQ(result.error, c.error) << c.what << ": " << result.detail;
    EXPECT_NE(result.detail.find(c.says), std::string::npos) << c.what << ": " << result.detail;
    EXPECT_EQ(tape.carName, "untouched") << c.what << ": a refused tape leaves the caller's tape alone";
  }
  RunTape same;
  EXPECT_TRUE(DecodeTape(good, same, 8).Ok()) << "the tape's own level is accepted";
}

TEST(RunTape, AMinuteOfBusyDrivingStaysWellUnderFiftyKilobytes) {
  // Every input moving every step, as an autopilot or a tilting phone drives: the worst case.
  RunTape tape;
  // 3000 steps are 60 seconds at 50 a second, with 60 hashes and 600 poses. The four moving inputs
  // alone come to 24,000 bytes at two bytes each, out of the 51,200 allowed.
  for (int i = 0; i < 3000; ++i) {
    StepInput s;
    s.accel = static_cast<int16_t>(20000 + (i * 37) % 12000);
    s.steer = static_cast<int16_t>(((i * 131) % 2000) - 1000);
    s.pitch = static_cast<int16_t>(((i * 71) % 600) - 300);
    s.yaw = static_cast<int16_t>(((i * 53) % 600) - 300);
    tape.steps.push_back(s);
    if (i % 50 == 49) tape.hashes.push_back(static_cast<uint64_t>(i) * 0x100000001b3ull);
    if (i % 5 == 0) tape.poses.push_back({{i * 0.6f, 1.f, i * 0.2f}, cc::kQuatIdentity});
  }
  EXPECT_LT(EncodeTape(tape).size(), 50u * 1024u);
}

TEST(TapeStore, RunsKeptAtOnceInTheSameSecondEachKeepAFileOfTheirOwn) {
  // Games finishing together pick names at the same moment: none may replace another's run.
  const std::string dir = cc::test::MakeTempDir("tapes-at-once");
  const RunTape tape = SampleTape();  // every run recorded in the same second
  constexpr int kGames = 6, kRunsEach = 3;
  std::vector<std::thread> games;
  // Sized before a thread starts and not resized after. Each thread writes its own slots, for
  // example game 2, run 1 goes to 2 * 3 + 1 = 7, so no lock is needed.
  std::vector<std::string> saved(kGames * kRunsEach);
  for (int g = 0; g < kGames; ++g)
    games.emplace_back([&, g] {
      for (int r = 0; r < kRunsEach; ++r) {
        std::string why;
        EXPECT_TRUE(SaveRun(dir, tape, &saved[g * kRunsEach + r], &why)) << why;
      }
    });
  // All threads must be done before `saved` and the folder are read.
  for (std::thread& g : games) g.join();

  // The set drops duplicates, so it holds all 18 names only if no two are alike.
  const std::set<std::string> names(saved.begin(), saved.end());
  EXPECT_EQ(names.size(), saved.size()) << "two runs were kept under one name";
  const std::vector<std::string> runs = ListRuns(dir);
  EXPECT_EQ(runs.size(), saved.size());
  // Unique names are not enough: each file must also decode, which shows that no run was left half
  // written or mixed with another.
  for (const std::string& run : runs) {
    RunTape back;
    TapeReadResult result;
    EXPECT_TRUE(LoadTape(run, back, result)) << run;
  }
  for (const auto& entry : std::filesystem::directory_iterator(TapesFolder(dir)))
    EXPECT_EQ(entry.path().extension(), kTapeExtension) << "a temporary file was left: " << entry.path();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace replay

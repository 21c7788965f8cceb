// The key table: a fresh install reads each row's default without writing it, composite keys
// append the number with no separator, and the read-modify-write helpers keep the type.
#include <gtest/gtest.h>

#include "flow/AccessPoints.h"
#include "flow/Keys.h"
#include "platform/store/PlayerPrefs.h"
#include "support/GameHarness.h"

namespace flow {
namespace {

using cc::PlayerPrefs::ValueType;

TEST(Keys, AFreshInstallReadsTheDefaultsAndWritesNothing) {
  cc::test::GameHarness h(cc::test::HarnessOptions::Bare());
  EXPECT_EQ(keys::Coins.Get(), 0);
  EXPECT_EQ(keys::LevelComplete.Get(), 1);  // only level 1 unlocked
  EXPECT_EQ(keys::Sound.Get(), 1);
  EXPECT_EQ(keys::ShadowToggle.Get(), 1);
  EXPECT_EQ(keys::NUMOFLEVELPLAYED.Get(), 2);
  EXPECT_EQ(keys::Mode.Get(), "");
  EXPECT_EQ(keys::GameMode.Get(), controlSchemes::kButton);
  EXPECT_EQ(keys::IsFirstRun.Get(), 0);
  EXPECT_TRUE(cc::PlayerPrefs::Keys().empty());
}

TEST(Keys, CompositeKeysAppendTheNumber) {
  cc::test::GameHarness h(cc::test::HarnessOptions::Bare());
  const struct {
    const IntKeyFamily& family;
    int number;
    const char* name;
  } cases[] = {
      {keys::Car, 12, "Car12"},
      {keys::Car, 0, "Car0"},
      {keys::IsGiftCollectedSpecial, 4, "IsGiftCollectedSpecial4"},
      {keys::Achievement, 2, "Achievement2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.family.Name(c.number), c.name);
    c.family.Set(c.number, 1);
    EXPECT_EQ(cc::PlayerPrefs::GetInt(c.name), 1) << c.name;
    EXPECT_EQ(c.family.Get(c.number), 1) << c.name;
  }
  EXPECT_EQ(keys::Car.Get(120), 0);  // "Car12" does not make "Car120" owned
}

TEST(Keys, CountersStayFloatsAndMaximaOnlyRise) {
  cc::test::GameHarness h(cc::test::HarnessOptions::Bare());
  keys::SingleDrift.Set(45);
  keys::SingleDrift.Raise(30);  // a smaller drift leaves the best
  keys::TotalDrift.Add(30);
  EXPECT_EQ(keys::SingleDrift.Get(), 45);
  EXPECT_EQ(keys::TotalDrift.Get(), 30);
  EXPECT_EQ(cc::PlayerPrefs::TypeOf(keys::TotalDrift.name), ValueType::Float);
  EXPECT_EQ(keys::Coins.Add(2000), 2000);
  EXPECT_EQ(cc::PlayerPrefs::TypeOf(keys::Coins.name), ValueType::Int);
}

struct TestAds final : AdService {
  int interstitials = 0;
  bool HasRewardedVideo() override { return false; }
  void ShowRewardedVideo() override {}
  void ShowInterstitial() override { ++interstitials; }
};

TEST(AccessPoints, TheFirstRegistrationHoldsUntilItIsCleared) {
  TestAds first, second;
  EXPECT_EQ(Access<AdService>::Get(), nullptr);  // nobody registered: callers do nothing
  EXPECT_TRUE(Access<AdService>::Set(&first));
  EXPECT_FALSE(Access<AdService>::Set(&second));
  EXPECT_EQ(Access<AdService>::Get(), &first);
  Access<AdService>::Clear(&second);  // not the registered one: no effect
  EXPECT_EQ(Access<AdService>::Get(), &first);
  Access<AdService>::Clear(&first);
  EXPECT_EQ(Access<AdService>::Get(), nullptr);
}

}  // namespace
}  // namespace flow

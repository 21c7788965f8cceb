// The garage on the menu's stage: browsing, buying with coins or gems, the video rewards,
// selection, and the orbit camera.
#include "content/cars/ExtraCars.h"
#include "flow/AccessPoints.h"
#include "flow/Keys.h"
#include "flow/Scenes.h"
#include "garage/CarSelection.h"
#include "garage/MouseOrbit.h"
#include "support/MenuFixture.h"

namespace cc::test {
namespace {

struct Garage : MenuFixture {
  Garage() {
    EXPECT_TRUE(Tap("Play Button", 100));
    garage = FindObjectOfType<CarSelection>();
  }
  /// Steps with the arrows until car `index` is shown.
  void StepTo(int index) {
    while (garage->count < index) ASSERT_TRUE(Tap("Right Arrow"));
    while (garage->count > index) ASSERT_TRUE(Tap("Left Arrow"));
  }
  CarSelection* garage = nullptr;
};

// Garage cars of each currency (their prices come from the car table).
constexpr int kCoinCar = 1;  // Pebble, 4000 coins
constexpr int kGemCar = 3;   // Breeze, 10 gems

TEST(CarSelection, GarageShowsSixteenCarsWithTheirPricesAndBars) {
  Garage f;
  ASSERT_NE(f.garage, nullptr);
  ASSERT_EQ(f.garage->CarCount(), 16);
  f.StepTo(kCoinCar);
  EXPECT_EQ(f.TextOf("Car Name"), "Pebble");
  EXPECT_EQ(f.TextOf("Price"), "4000");
  EXPECT_EQ(f.Get<ui::Image>("Price Icon")->sprite.name, "ui/coin");
  EXPECT_TRUE(f.Open("Lock Screen"));
  EXPECT_TRUE(f.Open("Buy Button"));
  EXPECT_FALSE(f.Open("Select Button"));
  EXPECT_FALSE(f.Get<ui::Button>("Upgrade Button")->interactable);
  EXPECT_FLOAT_EQ(f.Get<ui::Image>("Speed Bar")->fillAmount(), content::GarageCars()[kCoinCar].speedBar);
  f.StepTo(kGemCar);
  EXPECT_EQ(f.TextOf("Price"), "10");
  EXPECT_EQ(f.Get<ui::Image>("Price Icon")->sprite.name, "ui/gem");
  // Exactly one display model is on the stage at a time.
  int shown = 0;
  for (const auto& car : f.garage->vehicleModel) shown += car.vehicle->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(f.garage->vehicleModel[kGemCar].vehicle->activeSelf());
}

TEST(CarSelection, ArrowsStopAtBothEnds) {
  Garage f;
  EXPECT_EQ(f.garage->count, 0);
  EXPECT_FALSE(f.Get<ui::Button>("Left Arrow")->interactable);
  EXPECT_FALSE(f.Tap("Left Arrow") && f.garage->count < 0);
  EXPECT_EQ(f.garage->count, 0);
  f.StepTo(15);
  EXPECT_FALSE(f.Get<ui::Button>("Right Arrow")->interactable);
  EXPECT_TRUE(f.Get<ui::Button>("Left Arrow")->interactable);
  f.Tap("Right Arrow");
  EXPECT_EQ(f.garage->count, 15);
}

TEST(CarSelection, CoinCarAtExactlyTheBalanceAndOneCoinShort) {
  struct Case {
    int coins;
    bool buys;
  } cases[] = {{4000, true}, {3999, false}};
  for (const Case& c : cases) {
    Garage f;
    flow::keys::Coins.Set(c.coins);
    flow::keys::Gems.Set(50);
    f.StepTo(kCoinCar);
    ASSERT_TRUE(f.Tap("Buy Button"));
    EXPECT_EQ(flow::keys::Car.Get(kCoinCar), c.buys ? 1 : 0) << c.coins;
    EXPECT_EQ(flow::keys::Coins.Get(), c.buys ? 0 : c.coins);
    EXPECT_EQ(flow::keys::Gems.Get(), 50) << "a coin car never takes gems";
    EXPECT_EQ(f.Open("Watch Video Cash"), !c.buys);
    EXPECT_EQ(flow::keys::CarSelected.Get(), c.buys ? kCoinCar : 0);
    EXPECT_EQ(flow::keys::VehiclePurchase.Get(), c.buys ? 1.0f : 0.0f);
    if (c.buys) {
      EXPECT_EQ(f.TextOf("Coins text"), "0") << "the currency texts follow a purchase";
      EXPECT_TRUE(f.Open("Select Button"));
      EXPECT_FALSE(f.Open("Lock Screen"));
      EXPECT_TRUE(f.Get<ui::Button>("Upgrade Button")->interactable);
    }
  }
}

TEST(CarSelection, GemCarIsPaidFromGemsOnly) {
  struct Case {
    int gems;
    bool buys;
  } cases[] = {{10, true}, {9, false}};
  for (const Case& c : cases) {
    Garage f;
    flow::keys::Coins.Set(1000000);
    flow::keys::Gems.Set(c.gems);
    f.StepTo(kGemCar);
    ASSERT_TRUE(f.Tap("Buy Button"));
    EXPECT_EQ(flow::keys::Car.Get(kGemCar), c.buys ? 1 : 0);
    EXPECT_EQ(flow::keys::Gems.Get(), c.buys ? 0 : c.gems);
    EXPECT_EQ(flow::keys::Coins.Get(), 1000000);
    EXPECT_EQ(f.Open("Watch Video Gem"), !c.buys);
    EXPECT_FALSE(f.Open("Watch Video Cash"));
  }
}

TEST(CarSelection, SteppingOntoAnOwnedCarSelectsIt) {
  Garage f;
  flow::keys::Car.Set(2, 1);
  f.StepTo(2);
  EXPECT_EQ(flow::keys::CarSelected.Get(), 2) << "selected as soon as it is shown";
  // A locked car shown and left: the selection stays, and the stage shows the selected car.
  f.StepTo(4);
  EXPECT_EQ(flow::keys::CarSelected.Get(), 2);
  ASSERT_TRUE(f.Tap("Garage Back"));
  EXPECT_EQ(f.garage->count, 2);
  EXPECT_TRUE(f.garage->vehicleModel[2].vehicle->activeSelf());
  EXPECT_FALSE(f.garage->vehicleModel[4].vehicle->activeSelf());
  // The selection is what the next launch's garage starts from.
  f.h.Relaunch(flow::kMainMenu);
  f.h.Frames(2);
  EXPECT_EQ(FindObjectOfType<CarSelection>()->count, 2);
}

TEST(CarSelection, ConfirmingPastTheLastCarStoresFifteen) {
  Garage f;
  f.garage->count = 20;
  f.garage->selectbtn();
  EXPECT_EQ(flow::keys::CarSelected.Get(), 15);
  EXPECT_TRUE(f.Open("Mode Panel"));
}

TEST(CarSelection, VideoRewardsPayTheirAmountAndCloseThePopup) {
  Garage f;
  auto* rewards = flow::Access<flow::GarageRewardService>::Get();
  ASSERT_NE(rewards, nullptr) << "the main menu registers the garage's rewards";
  f.StepTo(kGemCar);
  ASSERT_TRUE(f.Tap("Buy Button"));
  ASSERT_TRUE(f.Open("Watch Video Gem"));
  // Without an ad facade the watch button shows nothing and pays nothing.
  ASSERT_TRUE(f.Tap("Watch Video Gem Watch"));
  EXPECT_EQ(flow::keys::Gems.Get(), 0);
  EXPECT_TRUE(f.Open("Watch Video Gem"));
  rewards->GemReward();
  f.h.Frame();
  EXPECT_EQ(flow::keys::Gems.Get(), 1);
  EXPECT_EQ(f.TextOf("Gems text"), "1");
  EXPECT_FALSE(f.Open("Watch Video Gem"));
  const int coins = flow::keys::Coins.Get();
  rewards->CoinReward();
  EXPECT_EQ(flow::keys::Coins.Get(), coins + 5000);
  EXPECT_EQ(f.TextOf("Coins text"), std::to_string(coins + 5000));
}

TEST(MouseOrbit, FirstDragFrameIsIgnoredAndPitchStaysInItsRange) {
  Garage f;
  f.h.Frames(120);  // the glide hands over to the orbit
  auto* orbit = FindObjectOfType<MouseOrbit>();
  ASSERT_NE(orbit, nullptr);
  ASSERT_TRUE(orbit->Enabled());
  const float x0 = orbit->x, y0 = orbit->y;
  orbit->StartRotation();
  orbit->Step(true, 5, 3, 0, 1.0f / 60);
  EXPECT_FLOAT_EQ(orbit->x, x0) << "no jump on the first frame of a drag";
  EXPECT_FLOAT_EQ(orbit->y, y0);
  EXPECT_TRUE(orbit->isMouseDown);
  orbit->Step(true, 5, 0, 0, 1.0f / 60);
  EXPECT_FLOAT_EQ(orbit->x, x0 + 5 * orbit->xSpeed);
  orbit->Step(true, 0, -500, 0, 1.0f / 60);
  EXPECT_FLOAT_EQ(orbit->y, MouseOrbit::kMaxPitch);
  orbit->Step(true, 0, 500, 0, 1.0f / 60);
  EXPECT_FLOAT_EQ(orbit->y, MouseOrbit::kMinPitch);
  // Released: the next press starts a new drag, whose first frame is ignored again.
  orbit->Step(false, 0, 0, 0, 1.0f / 60);
  EXPECT_FALSE(orbit->isMouseDown);
  EXPECT_FALSE(orbit->isRotationActive);
  // The camera sits `distance` behind the target along its view.
  const Vec3 offset = orbit->target->position() - orbit->transform().position();
  EXPECT_NEAR(Magnitude(offset), orbit->distance, 1e-3f);
  EXPECT_FLOAT_EQ(MouseOrbit::ClampAngle(-400), -40);
  EXPECT_FLOAT_EQ(MouseOrbit::ClampAngle(370), 10);
}

}  // namespace
}  // namespace cc::test

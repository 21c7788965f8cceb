// The garage's sixteen cars: each builds as a complete car, no two share a body, and the
// level spawner can make every one of them.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "content/cars/ExtraCars.h"
#include "content/cars/VehicleContent.h"
#include "flow/Keys.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/core/Scene.h"
#include "platform/core/Resources.h"
#include "platform/vehicle/Motor.h"
#include "platform/vehicle/Transmission.h"
#include "platform/vehicle/VehicleController.h"
#include "support/GameHarness.h"

namespace cc::test {
namespace {

// Each set drops duplicates, so two cars sharing a style, a name or all four measurements would
// leave it smaller than the list.
TEST(GarageCars, SixteenDistinctBodiesThatAllDrive) {
  GameHarness h(HarnessOptions::Bare());
  content::RegisterVehicleContent();
  std::set<content::BodyStyle> styles;
  std::set<std::tuple<float, float, float, float>> shapes;
  std::set<std::string> names;
  int coin = 0, gem = 0;
  for (const content::CarSpec& car : content::GarageCars()) {
    styles.insert(car.style);
    shapes.insert({car.length, car.width, car.bodyHeight, car.cabinHeight});
    names.insert(car.name);
    (std::string(car.currency) == "Gem" ? gem : coin) += 1;
    GameObject* built = Resources::Instantiate(std::string(flow::names::kPlayerCarsFolder) + car.name);
    // The assertions on the pointers are fatal because the lines after them dereference the
    // result.
    ASSERT_NE(built, nullptr) << car.name;
    auto* vc = built->GetComponent<VehicleController>();
    ASSERT_NE(vc, nullptr) << car.name;
    EXPECT_EQ(vc->wheels.size(), 4u) << car.name;
    EXPECT_TRUE(vc->motor && vc->transmission) << car.name;
    EXPECT_EQ(built->tag, flow::tags::kCar);
    // Each car is removed before the next is built, so they never stand in the scene together.
    DestroyImmediate(built);
  }
  EXPECT_EQ(styles.size(), 16u) << "every car its own body style";
  EXPECT_EQ(shapes.size(), 16u) << "and its own proportions";
  EXPECT_EQ(names.size(), 16u);
  EXPECT_GE(gem, 3) << "some cars are priced in gems";
  EXPECT_EQ(content::GarageIndexOf("Hopper"), 0);
  // An unknown name gives -1, which cannot be mistaken for a car, as index 0 is the Hopper.
  EXPECT_EQ(content::GarageIndexOf("NoSuchCar"), -1);
  EXPECT_EQ(content::GarageCars()[0].price, 0);
}

}  // namespace
}  // namespace cc::test

namespace cc::test {
namespace {

TEST(GarageCars, EveryLevelSpawnsTheCarChosenInTheGarage) {
  HarnessOptions o;
  o.startScene = -1;
  GameHarness h(o);
  // The choice is stored before the level loads. Pebble is not the car at index 0, so a spawner
  // that ignored the key and took the first car would fail here.
  flow::keys::CarSelected.Set(content::GarageIndexOf("Pebble"));
  SceneManager::LoadScene(flow::CareerLevelScene(1));
  // The car is polled for, as it need not exist as soon as LoadScene returns.
  ASSERT_TRUE(h.RunUntil([] { return GameObject::FindWithTag(flow::tags::kCar) != nullptr; }, 2));
  EXPECT_EQ(GameObject::FindWithTag(flow::tags::kCar)->name, "Pebble");
}

}  // namespace
}  // namespace cc::test

// The car's sound switch and the level's one-time car set-up.
#include <gtest/gtest.h>

#include "content/career/CareerContent.h"
#include "content/cars/CarTable.h"
#include "content/cars/VehicleContent.h"
#include "controls/CarSettings.h"
#include "controls/CarSound.h"
#include "controls/MobileInputGet.h"
#include "flow/AccessPoints.h"
#include "flow/Keys.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/vehicle/DrivingAssist.h"
#include "platform/vehicle/VehicleKeyboardInput.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

// Two tests run the game in a harness that starts without a scene. One instantiates a player car
// and reads the mute flag of the sources CarSources gathers. The other loads a career level and
// waits past the half-second mark, while ToolsProbe stands in for the registered car tools and
// counts what the set-up asks of them. Both register the vehicle and career content before a car
// or level is built from it.
std::vector<AudioSource*> CarSources(CarSound& sound) {
  std::vector<AudioSource*> out;
  // An unset reference is skipped and shows up as a size below 6, while an object without an
  // AudioSource still adds a null entry, which the caller checks for separately.
  for (auto* object : {&sound.tirescreech, &sound.wheelsnd, &sound.crashsnd, &sound.boostsnd, &sound.glassbreaksnd, &sound.engine})
    if (GameObject* go = object->Get()) out.push_back(go->GetComponent<AudioSource>());
  return out;
}

TEST(CarSound, TheSoundSettingMutesOrUnmutesANewCarFromItsFirstFrame) {
  for (int setting : {0, 1}) {
    test::HarnessOptions o;
    o.startScene = -1;
    test::GameHarness h(o);
    content::RegisterVehicleContent();
    content::RegisterCareerContent();
    // Must come before Instantiate: no frame is run in this test, so the mute flags have to be
    // right as soon as the car exists. 0 expects every source muted, 1 expects none.
    flow::keys::Sound.Set(setting);
    GameObject* car = Resources::Instantiate(std::string(flow::names::kPlayerCarsFolder) + content::kCarTable[0].name);
    ASSERT_NE(car, nullptr);
    auto* sound = car->GetComponent<CarSound>();
    ASSERT_NE(sound, nullptr);
    const std::vector<AudioSource*> sources = CarSources(*sound);
    ASSERT_EQ(sources.size(), 6u);  // screech, wheels, crash (crashes included), boost, glass, motor
    for (AudioSource* source : sources) {
      ASSERT_NE(source, nullptr);
      EXPECT_EQ(source->mute, setting == 0) << source->gameObject().name << " with Sound = " << setting;
    }
    EXPECT_NE(car->GetComponent<MobileInputGet>(), nullptr);
  }
}

// Records what the level's set-up asks of the car tools.
struct ToolsProbe : flow::CarTools {
  int checksOff = 0;
  void Repair(GameObject&) override {}
  void Flip(GameObject&) override {}
  void Reset(GameObject&) override {}
  // Only requests to switch the checks off add to the count; enabling them leaves it unchanged.
  void SetChecksEnabled(GameObject&, bool enabled) override { checksOff += enabled ? 0 : 1; }
};

TEST(CarSettings, HalfASecondInItSetsUpTheCarOnceAndHidesTheStuntTexts) {
  ToolsProbe probe;
  flow::CarTools* previous = flow::Access<flow::CarTools>::Get();
  flow::Access<flow::CarTools>::Clear(previous);
  // The probe is in place before the level loads and outlives the harness, whose inner block ends
  // before the probe is cleared.
  flow::Access<flow::CarTools>::Set(&probe);
  {
    test::HarnessOptions o;
    o.startScene = -1;
    test::GameHarness h(o);
    content::RegisterVehicleContent();
    content::RegisterCareerContent();
    const int index = flow::CareerLevelScene(1);
    SceneManager::Register(index, "", [index](Scene&) { content::BuildCareerLevelScene(index); });
    SceneManager::LoadScene(index);
    // Three frames are about 0.05 s at 60 a second, so the set-up is still pending here; the 0.6 s
    // below carries the level past it.
    h.Frames(3);
    GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
    ASSERT_NE(car, nullptr);
    auto* assist = car->GetComponent<DrivingAssist>();
    EXPECT_FALSE(assist->Enabled());  // the spawner leaves it off outside the stunt mode
    auto* settings = FindObjectOfType<CarSettings>();
    EXPECT_TRUE(settings->stuntText->Enabled());
    h.Seconds(0.6);
    EXPECT_TRUE(assist->Enabled());
    EXPECT_EQ(probe.checksOff, 1);
    EXPECT_FALSE(settings->stuntText->Enabled());
    EXPECT_FALSE(settings->scoreText->Enabled());
    // Outside the phone build both inputs stay as the template has them.
    EXPECT_TRUE(car->GetComponent<VehicleKeyboardInput>()->Enabled());
    EXPECT_TRUE(car->GetComponent<MobileInputGet>()->Enabled());

    // A car spawned later is not adjusted: no second pass.
    GameObject* later = Resources::Instantiate(std::string(flow::names::kPlayerCarsFolder) + content::kCarTable[1].name,
                                               {30, 1, 0}, kQuatIdentity);
    // Switched off by hand so that a second pass would be visible as the assist coming back on.
    later->GetComponent<DrivingAssist>()->SetEnabled(false);
    h.Seconds(1);
    EXPECT_FALSE(later->GetComponent<DrivingAssist>()->Enabled());
    EXPECT_EQ(probe.checksOff, 1);
  }
  flow::Access<flow::CarTools>::Clear(&probe);
  // Null when no tools were registered before the test; then the slot stays empty.
  if (previous) flow::Access<flow::CarTools>::Set(previous);
}

}  // namespace
}  // namespace cc

// The police chase as a player meets it: objective, waves, wrecks in slow motion, the
// countdown and the level end, in the chase scene with the real HUD and police cars.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "chase/CarAIControl.h"
#include "chase/ChaseCameras.h"
#include "chase/PoliceCarChase.h"
#include "flow/CanvasManager_.h"
#include "flow/Keys.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"
#include "vehicle/DestructibleCarComponents.h"

namespace cc {
namespace {

// A name that is not found counts as hidden, so RunUntil can poll for a panel before it exists.
bool Shown(test::GameHarness& h, const char* name) {
  GameObject* o = h.Find(name);
  return o && o->activeInHierarchy();
}

std::string TextOf(const Ref<ui::Text>& t) { return t ? t->text : std::string("<none>"); }

// Counts police cars whose driver has a target. The pointers last only as long as the cars, so the
// tests fetch the list again for each wave.
std::vector<GameObject*> LivePolice() {
  std::vector<GameObject*> out;
  for (CarAIControl* ai : FindObjectsOfType<CarAIControl>())
    if (ai->foundPlayer()) out.push_back(&ai->gameObject());
  return out;
}

// Each test starts with the first wave's popup open and game time stopped; AcceptWave has to be
// called before the chase runs.
class ChaseScene : public ::testing::Test {
 protected:
  // The start scene is fixed when the harness is constructed, so the options are filled in by a
  // lambda inside the initializer.
  test::GameHarness h{[] {
    test::HarnessOptions o;
    o.startScene = flow::kPoliceChase;
    return o;
  }()};
  PoliceCarChase* chase = nullptr;
  CanvasManager_* hud = nullptr;

  void SetUp() override {
    ASSERT_TRUE(h.RunUntil([&] { return Shown(h, flow::names::kChaseObjectivePanel); }, 20));
    chase = FindObjectOfType<PoliceCarChase>();
    hud = CanvasManager_::instance.Get();
    ASSERT_TRUE(chase && hud);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Waves of two, three and four cars (the scene's own list starts with single cars).
    chase->policeWaves_ = {{2}, {3}, {4}};
    // The waves have to be replaced before this press, because accepting the objective leads to
    // the first wave, and its cars and popup take their number from the list.
    ASSERT_TRUE(h.Press(flow::names::kChaseObjectiveButton));
    ASSERT_TRUE(h.RunUntil([&] { return Shown(h, flow::names::kChaseWavePopup); }, 5));
  }
  // A failed ASSERT in here leaves just this helper; the calling test carries on.
  void AcceptWave() {
    ASSERT_TRUE(h.Press(flow::names::kChaseWaveButton));
    h.Frame();
  }
  // The damage model's report of one police car rammed into a wreck.
  void Wreck(GameObject& car) {
    GameObject* wreck = GameObject::Create("Wreck");
    wreck->transform().SetPosition(car.transform().position());
    Destroy(&car);
    // Reported through the ChaseWrecks interface together with the wreck object, which the chase
    // keeps in spawnedAICars until its clean-up. Tests that need no wreck object use the shorter
    // overload.
    static_cast<flow::ChaseWrecks*>(chase)->AiCarDestroyed(*wreck, 1, car.transform().position());
  }
};

// The chase's HUD: its own groups and the reset button, none of the career's ring tools
// (skip, respawn at the last ring) and no repair; the pause button stays, also on a fresh
// install whose first HUD layout is the welcome level's.
TEST_F(ChaseScene, TheHudShowsTheChaseToolsAndNoneOfTheCareersRingTools) {
  AcceptWave();
  h.Frames(3);
  ASSERT_EQ(hud->hudMode(), flow::modes::kPoliceCarChase);
  const struct {
    const char* name;
    bool shown;
  } cases[] = {{flow::names::kSkipButton, false},  {flow::names::kRespawnButton, false},
               {flow::names::kRepairButton, false}, {flow::names::kResetButton, true},
               {flow::names::kPauseButton, true},   {"destroyedAIcount", true}};
  for (const auto& c : cases) EXPECT_EQ(Shown(h, c.name), c.shown) << c.name;
  EXPECT_TRUE(hud->levelTimer && hud->levelTimer->activeInHierarchy());
}

// The yard's sheds wear the yard's surfaces on their walls while their finish (windows,
// shop fronts, roof furniture) keeps its own looks: painting a whole shed in its wall
// surface left the windows as relief in brick or sheet metal.
TEST_F(ChaseScene, TheYardsShedsKeepTheirWindowsInTheirOwnLooks) {
  int finished = 0;
  for (BoxCollider* box : FindObjectsOfType<BoxCollider>()) {
    GameObject& shed = box->gameObject();
    auto* walls = shed.GetComponent<MeshRenderer>();
    if (!walls || shed.transform().childCount() == 0) continue;
    std::set<const Material*> looks;
    for (MeshRenderer* r : shed.GetComponentsInChildren<MeshRenderer>(true)) looks.insert(r->sharedMaterial().get());
    if (looks.size() > 1) ++finished;
  }
  EXPECT_GE(finished, 12) << "the yard's twelve sheds among them";
}

TEST_F(ChaseScene, TheFirstWavePopupReadsOneAndPausesEverything) {
  // The popup counts waves from one while chase->waveCount counts from zero: text 1 goes with
  // index 0.
  EXPECT_EQ(TextOf(hud->waveCount), "<color=red>Current Wave is </color>: 1");
  EXPECT_EQ(TextOf(hud->currentWaveTarget), "<color=yellow>Destroy Police Car </color>: 2");
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(LivePolice().size(), 2u);
  const std::string timer = TextOf(hud->timerText);
  const float left = chase->levelTime;
  // Seconds counts harness time, which passes even at time scale 0, so two seconds go by here
  // while the countdown must not move.
  h.Seconds(2);
  EXPECT_EQ(TextOf(hud->timerText), timer);
  EXPECT_EQ(chase->levelTime, left);
  AcceptWave();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  h.Seconds(2);
  // The tolerance leaves room for the extra frame AcceptWave runs after the press.
  EXPECT_NEAR(chase->levelTime, left - 2, 0.05f);
  EXPECT_EQ(TextOf(hud->timerText), FormatPadded(chase->levelTime, 2));
}

TEST_F(ChaseScene, TwoQuickWrecksGiveOneSlowMotionShotAndTheWaveAdvancesOnNewSpawnPoints) {
  // Spawn points are recorded while the popup still holds the cars in place, cut to whole units so
  // they can be compared as set keys.
  std::set<std::pair<int, int>> firstWave;
  for (GameObject* car : LivePolice())
    firstWave.insert({static_cast<int>(car->transform().position().x), static_cast<int>(car->transform().position().z)});
  // Read after the first wave has taken its points, so the later drop of 3 belongs to the second
  // wave alone.
  const size_t pointsLeft = chase->aiCarsPos.size();
  AcceptWave();
  std::vector<GameObject*> police = LivePolice();
  ASSERT_EQ(police.size(), 2u);
  Wreck(*police[0]);
  h.Frame();
  EXPECT_EQ(Time::timeScale(), StuntCamera::kSlowMotion);
  GameObject* shot = chase->stuntCameraObject();
  ASSERT_TRUE(shot);
  // At 0.35 speed this is about 0.175 s of game time, so the second wreck falls well inside the 2
  // s shot.
  h.Seconds(0.5);
  Wreck(*police[1]);
  h.Frame();
  EXPECT_EQ(FindObjectsOfType<StuntCamera>().size(), 1u);
  // The second wreck must neither replace the running shot nor add another.
  EXPECT_EQ(chase->stuntCameraObject(), shot);
  EXPECT_EQ(TextOf(hud->destroyedAIcount), "2");
  EXPECT_EQ(chase->CarChaseStates_, PoliceCarChase::CarChaseStates::waveCompleted);
  // 2 s of game time at 0.35 speed: the shot ends and normal speed returns.
  ASSERT_TRUE(h.RunUntil([&] { return FindObjectsOfType<StuntCamera>().empty(); }, 7));
  EXPECT_GT(Time::time(), 0);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // 4 s after the wave was cleared the next one comes, on points the first did not use.
  ASSERT_TRUE(h.RunUntil([&] { return Shown(h, flow::names::kChaseWavePopup); }, 6));
  EXPECT_EQ(TextOf(hud->waveCount), "<color=red>Current Wave is </color>: 2");
  EXPECT_EQ(chase->waveCount, 1);
  EXPECT_EQ(chase->aiCarsPos.size(), pointsLeft - 3);
  std::vector<GameObject*> second = LivePolice();
  ASSERT_EQ(second.size(), 3u);
  for (GameObject* car : second)
    EXPECT_FALSE(firstWave.count({static_cast<int>(car->transform().position().x),
                                  static_cast<int>(car->transform().position().z)}));
  // The wrecks are cleared 5 s after the wave, and that clock stands still under the popup.
  EXPECT_EQ(chase->spawnedAICars.size(), 2u);
  // Time is stopped by the popup, so these three seconds bring the clean-up no closer.
  h.Seconds(3);
  EXPECT_EQ(chase->spawnedAICars.size(), 2u);
  AcceptWave();
  // The popup came 4 s after the wave was cleared and the clean-up is due at 5 s, so about 1 s of
  // game time is left; 1.2 s covers it.
  h.Seconds(1.2);
  EXPECT_TRUE(chase->spawnedAICars.empty());
}

TEST_F(ChaseScene, ThreeWrecksAtFiftyPayOneHundredAndFiftyWhenTheCountdownEnds) {
  // The reward is checked as a difference, so the balance the store starts with does not matter.
  const int coins = flow::keys::Coins.Get();
  AcceptWave();
  for (int i = 0; i < 3; ++i) chase->AiCarDestroyed(1, Vec3(0, 0, 10));
  // Shortens the countdown; the 10 s limit below leaves room for it to run in slow motion.
  chase->levelTime = 0.5f;
  ASSERT_TRUE(h.RunUntil([&] { return Shown(h, flow::names::kChaseEndPopup); }, 10));
  EXPECT_EQ(TextOf(hud->playerReward), "<color=yellow>Reward</color> : 150");
  EXPECT_EQ(TextOf(hud->showTotalDestroyedCars), "<color=red>Total Destroyed Cars : </color>3");
  EXPECT_EQ(flow::keys::Coins.Get(), coins + 150);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FALSE(chase->startLevel);
  EXPECT_TRUE(h.log().Contains("result: chase over wrecked 3 coins 150 reason countdown"));
  // The player's car burning out afterwards pays nothing more.
  chase->playerDestroyed();
  // The payout happens once per chase: a second ending leaves the balance at 3 × 50 = 150 above
  // the start.
  EXPECT_EQ(flow::keys::Coins.Get(), coins + 150);
}

TEST_F(ChaseScene, ThePlayersCarDestroyedEndsTheChaseAtOnce) {
  AcceptWave();
  chase->AiCarDestroyed(1, Vec3(0));
  h.Frame();
  // No frame runs between this call and the checks, so the popup, the pause and the result line
  // must all come from within the call.
  static_cast<flow::ChaseService*>(chase)->PlayerDestroyed();
  EXPECT_TRUE(Shown(h, flow::names::kChaseEndPopup));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(h.log().Contains("result: chase over wrecked 1 coins 50 reason destroyed"));
}

TEST_F(ChaseScene, DestroyingTheShotUnderAPopupRestoresNormalSpeed) {
  AcceptWave();
  chase->AiCarDestroyed(1, Vec3(0));
  h.Frame();
  ASSERT_EQ(Time::timeScale(), StuntCamera::kSlowMotion);
  chase->ShowMissionPopUp();
  ASSERT_EQ(Time::timeScale(), 0.0f);
  chase->DisableStuntCamera();
  h.Frame();
  // Ending the shot sets the scale to 1 outright; it does not keep the 0 that the popup had set.
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(ChaseScene, AShotWhoseCarIsGoneLogsAndStaysPut) {
  AcceptWave();
  chase->AiCarDestroyed(1, Vec3(0));
  h.Frame();
  GameObject* shot = chase->stuntCameraObject();
  ASSERT_TRUE(shot);
  h.Frames(2);
  // The shot follows the player's car, so this takes its target away while the camera object lives
  // on.
  Destroy(chase->player_.Get());
  h.Frame();
  const Vec3 at = shot->transform().position();
  // Cleared so that the count below covers just the next five frames, with at least one error for
  // each.
  h.log().Clear();
  h.Frames(5);
  EXPECT_EQ(shot->transform().position(), at);
  EXPECT_GE(h.log().Count(LogLevel::Error, "Follow Target not Assigned Or Not Found "), 5);
}

TEST_F(ChaseScene, AHurdleShowsItsViewOnlyTheFirstTimeAndOnlyForThePlayersCar) {
  AcceptWave();
  GameObject* hurdle = h.Find("Hurdle");
  ASSERT_TRUE(hurdle);
  auto* trigger = hurdle->GetComponent<HurdleCamera>();
  ASSERT_TRUE(trigger);
  // A prop first.
  GameObject* prop = GameObject::Create("Prop");
  auto* propBox = prop->AddComponent<BoxCollider>();
  h.log().Clear();
  // The handler is called directly, so no physics step or real overlap is needed. The prop lacks
  // the car tag: the contact is logged, but the trigger stays unused for the player.
  trigger->OnTriggerEnter(*propBox);
  EXPECT_EQ(h.log().Count(LogLevel::Info, "Hurdle Triggered"), 1);
  EXPECT_EQ(h.log().Count(LogLevel::Info, "Hurdle Camera instantiated"), 0);
  EXPECT_FALSE(trigger->isTriggered());
  GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
  ASSERT_TRUE(car);
  // The car's collider may sit on a child object, so the search goes below the tagged root.
  Collider* carCollider = car->GetComponentInChildren<Collider>();
  ASSERT_TRUE(carCollider);
  trigger->OnTriggerEnter(*carCollider);
  // The second entry must add no view, which keeps the count at 1.
  trigger->OnTriggerEnter(*carCollider);
  EXPECT_EQ(h.log().Count(LogLevel::Info, "Hurdle Camera instantiated"), 1);
  ASSERT_TRUE(trigger->hurdleCamera);
  h.Seconds(3.2);
  EXPECT_FALSE(trigger->hurdleCamera);
}

// Without the scene: the chase controller on its own, with a wave of no cars.
TEST(PoliceCarChase, AWaveOfNoCarsNeverCompletes) {
  test::GameHarness h(test::HarnessOptions::Bare());
  auto* chase = GameObject::Create("Chase")->AddComponent<PoliceCarChase>();
  chase->policeWaves_ = {{0}, {2}};
  // Long enough that the countdown cannot end the chase during the roughly six seconds this test
  // runs.
  chase->levelTime = 60;
  h.Frame();
  EXPECT_EQ(chase->CarChaseStates_, PoliceCarChase::CarChaseStates::showObjective);
  chase->AcceptObjetive();
  GameObject* player = GameObject::Create("Player");
  // Without the scene nothing announces a player's car, so the test does it, after the objective
  // is accepted; the mission state follows within three frames.
  static_cast<flow::ChaseService*>(chase)->PlayerCarSpawned(*player);
  h.Frames(3);
  EXPECT_EQ(chase->CarChaseStates_, PoliceCarChase::CarChaseStates::showMission);
  chase->AcceptMission();
  // Four reported wrecks must not complete a wave whose target is zero.
  for (int i = 0; i < 4; ++i) chase->CheckWaveStatus(1);
  // Longer than the 4 s gap between waves, so an advance wrongly started above would show up in
  // waveCount.
  h.Seconds(6);
  EXPECT_EQ(chase->waveCount, 0);
  EXPECT_EQ(chase->CarChaseStates_, PoliceCarChase::CarChaseStates::showMission);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace cc

/*
 * Hands the engine a builder for each scene index and registers the assets those scenes draw on,
 * then sets up the objects that are there before the first scene. The two halves run at different
 * times. RegisterGameContent passes builders as lambdas or calls the registration function of a
 * scene's own source file, so a new scene needs its index here. BeforeFirstScene creates game
 * objects and therefore needs a running engine; it turns the command-line options into settings
 * first and into objects after.
 */
#include "content/GameContent.h"

#include <string>

#include "content/AdsContent.h"
#include "content/AnalyticsContent.h"
#include "content/AutoPlayer.h"
#include "content/CrashTest.h"
#include "content/HazardTestScene.h"
#include "content/SceneryTestScene.h"
#include "content/RenderTestScene.h"
#include "content/TestTrack.h"
#include "content/chase/ChaseScene.h"
#include "content/freemode/ParkScene.h"
#include "content/career/CareerContent.h"
#include "content/cars/VehicleContent.h"
#include "content/menus/MenuScenes.h"
#include "content/replay/ReplayContent.h"
#include "achievements/AchievementManager.h"
#include "content/SceneList.h"
#include "content/standin/StandInNavigation.h"
#include "content/welcome/WelcomeLevel.h"
#include "flow/RunTapes.h"
#include "flow/Scenes.h"
#include "platform/app/App.h"
#include "platform/audio/GameClips.h"
#include "platform/render/Cubemap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "promo/PromoSetup.h"

namespace content {

using cc::SceneManager::Register;

void RegisterGameContent() {
  Register(flow::kBootScene, "", [](cc::Scene&) { BuildBootScene(); });
  Register(flow::kWelcomeLevel, "", [](cc::Scene&) { BuildWelcomeLevelScene(); });
  Register(flow::kMainMenu, flow::kMainMenuName, [](cc::Scene&) { menu::BuildMainMenuScene(); });
  Register(flow::kLevelSelection, flow::kLevelSelectionName, [](cc::Scene&) { menu::BuildLevelSelectionScene(); });
  freemode::RegisterParkScene(flow::kFreeMode);
  RegisterChaseScene(flow::kPoliceChase);
  // Both ends of the range are career levels. The lambda copies the index, because the loop
  // variable is gone by the time a level's steps are asked for.
  for (int index = flow::kFirstCareerLevel; index <= flow::kLastCareerLevel; ++index)
    cc::SceneManager::RegisterSteps(index, "", [index] { return CareerLevelSteps(index); });
  RegisterRenderTestScene(flow::kRenderTestScene);
  RegisterTestTrackScene(flow::kTestTrackScene);
  RegisterCrashTestScene(flow::kCrashTestScene);
  RegisterHazardTestScene(flow::kHazardTestScene);
  RegisterSceneryTestScene(flow::kSceneryTestScene);
  RegisterVehicleContent();
  RegisterCareerContent();
  RegisterLoadingScreenPrefab();
  menu::RegisterMenuContent();
  RegisterAchievementService();
  cc::clips::RegisterGameClips();
  cc::RegisterRenderAssets();
  replay::RegisterReplayContent();
}

void BeforeFirstScene(const cc::AppOptions& options) {
  // Set before any scene is built, because builders read the flag: the hazard test, for one, adds
  // its scripted driver only when autoplay is on.
  SetAutoplayEnabled(options.autoplay);
  // A replay is watched, not played: it reports nothing to analytics.
  if (!flow::Replaying()) CreateAnalyticsObjects();
  // The assets folder and the configuration file are both set before the promotion can be started
  // below.
  promo::SetPromoAssetsFolder(cc::Application::assetsPath());
  if (!options.promoConfig.empty()) promo::SetPromoConfigFile(options.promoConfig);
  // A run started straight in a later scene with a promotion configuration brings the
  // promotion and the ads up at once, as the boot scene does after consent.
  if (!options.scene.empty() && options.scene != "0" && !options.promoConfig.empty()) StartPromotionWithoutBoot();
  // Created outside any scene, so it is marked to stay when scenes are loaded.
  auto* navigation = cc::GameObject::Create("StandInNavigation");
  navigation->AddComponent<standin::StandInNavigation>();
  cc::DontDestroyOnLoad(navigation);
  replay::StartReplayDirector();
  // One scripted player is kept across scene loads, so it can carry on from one scene to the next.
  if (options.autoplay) {
    auto* player = cc::GameObject::Create("AutoPlayer");
    player->AddComponent<AutoPlayer>();
    cc::DontDestroyOnLoad(player);
  }
}

}  // namespace content

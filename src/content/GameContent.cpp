#include "content/GameContent.h"

#include <string>

#include "content/AutoPlayer.h"
#include "content/RenderTestScene.h"
#include "content/TestTrack.h"
#include "content/career/CareerContent.h"
#include "content/cars/VehicleContent.h"
#include "content/SceneList.h"
#include "content/StandInNavigation.h"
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
  Register(kBootScene, "", [](cc::Scene&) { BuildBootScene(); });
  Register(kWelcomeLevel, "", [](cc::Scene&) { BuildPlaceholderScene(kWelcomeLevel, "Welcome level"); });
  Register(kMainMenu, "Main Menu", [](cc::Scene&) { BuildPlaceholderScene(kMainMenu, "Main Menu"); });
  Register(kLevelSelection, "Level Selection",
           [](cc::Scene&) { BuildPlaceholderScene(kLevelSelection, "Level Selection"); });
  Register(kFreeMode, "", [](cc::Scene&) { BuildPlaceholderScene(kFreeMode, "Free mode"); });
  Register(kPoliceChase, "", [](cc::Scene&) { BuildPlaceholderScene(kPoliceChase, "Police chase"); });
  for (int index = kFirstCareerLevel; index <= kLastCareerLevel; ++index)
    cc::SceneManager::RegisterSteps(index, "", [index] { return CareerLevelSteps(index); });
  RegisterRenderTestScene(kRenderTestScene);
  RegisterTestTrackScene(kTestTrackScene);
  RegisterVehicleContent();
  RegisterCareerContent();
  RegisterLoadingScreenPrefab();
  cc::clips::RegisterGameClips();
  cc::RegisterRenderAssets();
}

void BeforeFirstScene(const cc::AppOptions& options) {
  SetAutoplayEnabled(options.autoplay);
  promo::SetPromoAssetsFolder(cc::Application::assetsPath());
  if (!options.promoConfig.empty()) promo::SetPromoConfigFile(options.promoConfig);
  auto* navigation = cc::GameObject::Create("StandInNavigation");
  navigation->AddComponent<StandInNavigation>();
  cc::DontDestroyOnLoad(navigation);
  if (options.autoplay) {
    auto* player = cc::GameObject::Create("AutoPlayer");
    player->AddComponent<AutoPlayer>();
    cc::DontDestroyOnLoad(player);
  }
}

}  // namespace content

/*
 * Runs the main menu's buttons and the bookkeeping done each time the menu appears. Awake settles
 * the first-run bonus and takes over the shared roles, then Start reads the stored keys to set up
 * the rate prompt, sound, control buttons and currency texts. The button handlers mostly play the
 * click, switch panels or store the chosen mode, and then load a scene. Choices reach the other
 * scenes through the stored keys, so a handler writes them before it asks for the load.
 */
#include "menus/MainMenu.h"

#include "achievements/AchievementManager.h"
#include "flow/Constant.h"
#include "flow/Keys.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "garage/CarSelection.h"
#include "menus/Links.h"
#include "menus/RateUsManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/QualitySettings.h"

namespace {
// Panel references may be unset in a scene; such a panel is skipped.
void Show(cc::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

void MainMenu::Awake() {
  // The menu always renders at high quality, whatever the stored choice.
  cc::SetQualityLevel(2, true);
  // The key works the other way round from its name: 0 means the bonus is still due, and 1 is
  // stored once it has been paid, so later starts skip it.
  if (flow::keys::IsFirstRun.Get() == 0) {
    flow::keys::Coins.Add(kFirstRunCoins);
    flow::keys::IsFirstRun.Set(1);
    // The first car is free: the player owns it from the start rather than buying it for 0.
    flow::keys::Car.Set(0, 1);
  }
  instance = this;
  // Whoever holds the reward role is cleared first, so rewards go to the newest menu.
  flow::Access<flow::GarageRewardService>::Clear(flow::Access<flow::GarageRewardService>::Get());
  flow::Access<flow::GarageRewardService>::Set(this);
  OnMessage(flow::messages::kUpdateCoins, [this](const cc::MessageArg&) { UpdateCoins(); });
}

void MainMenu::OnDestroy() {
  flow::Access<flow::GarageRewardService>::Clear(this);
  // A newer menu may already have taken the role in its Awake, so only this menu's own entry is
  // reset.
  if (instance.Get() == this) instance = nullptr;
}

void MainMenu::Start() {
  const bool rateLinkSet = !flow::keys::RateURL.Get().empty();
  // The counter is tested before this start is added. Counting from 0, the fifth start reads 4 and
  // is the first that can show the panel.
  Show(ratePlanel.Get(),
       flow::keys::EnableCount.Get() >= kRatePromptAfterStarts && flow::keys::Rate.Get() != 1 && rateLinkSet);
  flow::keys::EnableCount.Add(1);
  // Every menu start is one check of the rate-us prompt's counter.
  if (cc::GameObject* panel = ratePlanel.Get())
    if (auto* rateUs = panel->GetComponent<RateUsManager>()) rateUs->CheckIfPromptRateDialogue();
  if (flow::keys::Rate.Get() == 1) ShowInterstitial();
  if (cc::ui::CanvasGroup* group = rateGroup.Get()) {
    group->alpha = rateLinkSet ? 1.0f : 0.5f;
    group->interactable = rateLinkSet;
  }
  _audio = gameObject().GetComponent<cc::AudioSource>();
  // Only a stored 1 gives sound; any other value mutes the listener.
  cc::AudioListener::SetVolume(flow::keys::Sound.Get() == 1 ? 1.0f : 0.0f);
  ControlsInit();
  // Kept for the reward calls, which look the component up themselves if they arrive before this
  // line has run.
  carSelection = gameObject().GetComponent<CarSelection>();
  UpdateCoins();
  // The achievements button tells, from the menu's first frame, that something waits to be
  // collected (the achievement screen itself starts only when it is first opened).
  if (AchievementManager* achievements = achiementManager_.Get()) achievements->AchievementStatus();
}

void MainMenu::Click() {
  if (cc::AudioSource* source = _audio.Get()) source->Play();
}

// Does nothing when the named object is not found or has no children.
void MainMenu::ShowFirstChild(const char* objectName, bool on) {
  // The holders stay active; only their first child (the panel) is switched.
  cc::GameObject* holder = cc::GameObject::Find(objectName);
  if (holder && holder->transform().childCount() > 0) holder->transform().GetChild(0)->gameObject().SetActive(on);
}

void MainMenu::UpdateCoins() {
  if (coinsText) coinsText->text = std::to_string(flow::keys::Coins.Get());
  if (gemText) gemText->text = std::to_string(flow::keys::Gems.Get());
}

void MainMenu::Play() {
  Click();
  Show(carSelectionMenu.Get(), true);
  if (transform().childCount() > 0) transform().GetChild(0)->gameObject().SetActive(false);
}

void MainMenu::FaceBook() { Click(); }

void MainMenu::Setting() {
  Click();
  Show(SettingPanel.Get(), true);
  ShowFirstChild(flow::names::kMainMenuObject, false);
}

void MainMenu::CloseSettPanel() {
  Click();
  Show(SettingPanel.Get(), false);
  ShowFirstChild(flow::names::kMainMenuObject, true);
}

void MainMenu::Back() {
  Click();
  Show(modePanel.Get(), false);
  Show(carSelectionMenu.Get(), true);
}

void MainMenu::achievementbtn_() {
  Click();
  ShowFirstChild(flow::names::kAchievementPanel, true);
  ShowFirstChild(flow::names::kMainMenuObject, false);
}

void MainMenu::achieveBackbtn_() {
  Click();
  ShowFirstChild(flow::names::kAchievementPanel, false);
  ShowFirstChild(flow::names::kMainMenuObject, true);
}

void MainMenu::QuitPanel() {
  Click();
  Show(quitPanel.Get(), true);
}

void MainMenu::QuitpanelOFF() {
  Click();
  Show(quitPanel.Get(), false);
}

void MainMenu::Applicationquit_() {
  Click();
  cc::Application::Quit();
}

// Creates the loading screen and passes it the scene index by message. If the prefab cannot be
// created, no load is requested.
void MainMenu::LoadThroughLoadingScreen(int scene) {
  if (cc::GameObject* screen = cc::Resources::Instantiate(flow::names::kLoadingScreenPrefab))
    screen->SendMessage(flow::messages::kLoadLevel, scene);
}

// Both choices store the same mode and load the same scene; IsStuntMode tells them apart.
// StuntMode is a counter that grows by one with each stunt choice.
void MainMenu::FreeMode(bool freeRoam) {
  if (freeRoam) {
    flow::keys::IsStuntMode.Set(0);
    flow::keys::FreeMode.Set(1);
  } else {
    flow::keys::IsStuntMode.Set(1);
    flow::keys::StuntMode.Add(1);
  }
  Click();
  flow::keys::Mode.Set(flow::modes::kFree);
  LoadThroughLoadingScreen(flow::kFreeMode);
}

void MainMenu::CareerMode() {
  Click();
  // Clears a stunt choice left in the store by an earlier visit to the menu.
  flow::keys::IsStuntMode.Set(0);
  flow::keys::Mode.Set(flow::modes::kCareer);
  cc::SceneManager::LoadScene(flow::kLevelSelectionName);
}

void MainMenu::PoliceCarChase() {
  Click();
  flow::keys::Mode.Set(flow::modes::kPoliceCarChase);
  LoadThroughLoadingScreen(flow::kPoliceChase);
}

void MainMenu::SetControlsMode(const std::string& controls_) {
  Click();
  flow::keys::GameMode.Set(controls_);
  ControlsInit();
}

// Any stored scheme other than tilt counts as buttons, so an empty or unknown value still
// highlights one of the two.
void MainMenu::ControlsInit() {
  const bool tilt = flow::keys::GameMode.Get() == flow::controlSchemes::kTilt;
  // Changes only the image's alpha, 1.0 for the chosen scheme and 0.6 for the other; the tint is
  // kept.
  auto paint = [](cc::ui::Button* button, float alpha) {
    if (!button) return;
    if (auto* image = button->gameObject().GetComponent<cc::ui::Image>()) image->color.a = alpha;
  };
  paint(tiltCtrl.Get(), tilt ? 1.0f : 0.6f);
  paint(buttonCtrl.Get(), tilt ? 0.6f : 1.0f);
}

void MainMenu::MoreGames() {
  Click();
  cc::Application::OpenURL(Constant::m_MoreGames());
}

void MainMenu::Like() {
  // Stored on the press itself, before the page opens; nothing here learns what the player does
  // there.
  flow::keys::LikeFacebook.Set(1);
  Click();
  cc::Application::OpenURL(Constant::m_FacebookLike());
}

void MainMenu::FaceBookShare() {
  const std::string link =
      ShareLink(Constant::m_FacebookShare(), Constant::m_StorePage(), Constant::m_PackageId(), "Good3", "Good2");
  flow::keys::Share.Set(1);
  cc::Application::OpenURL(link);
}

void MainMenu::PrivacyPolicy() {
  Click();
  cc::Application::OpenURL(Constant::m_PrivacyPolicy());
}

void MainMenu::ShowInterstitial() {
  // The ad service is looked up on each call, and a missing one costs only a log line.
  if (auto* ads = flow::Access<flow::AdService>::Get()) ads->ShowInterstitial();
  else cc::Log::Info("Adsmanager is Null");
}

// Reached through the GarageRewardService role taken in Awake. The garage component does the
// granting, and without one the call has no effect.
void MainMenu::GemReward() {
  if (CarSelection* garage = carSelection ? carSelection.Get() : gameObject().GetComponent<CarSelection>())
    garage->VideoAdGem_Reward();
}

void MainMenu::CoinReward() {
  if (CarSelection* garage = carSelection ? carSelection.Get() : gameObject().GetComponent<CarSelection>())
    garage->VideoAdCoins_Reward();
}

void MainMenu::TestCash() {
  flow::keys::Coins.Set(100000000);
  flow::keys::Gems.Set(500);
}

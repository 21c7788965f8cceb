/*
 * Runs the level selection: LevelScreen gathers the buttons in Awake and switches which page is
 * active, while LevelSelection takes its number from its object name, sets its locked or open look
 * once in Start and loads the level when chosen. Both leave the scene through a loading screen
 * prefab that is told the target by message.
 */
#include "menus/LevelScreen.h"

#include <charconv>

#include "flow/AccessPoints.h"
#include "flow/Keys.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

namespace {
// The new screen does the loading; if the prefab yields no object, no message is sent and the
// current scene stays.
void LoadThroughLoadingScreen(int scene) {
  if (cc::GameObject* screen = cc::Resources::Instantiate(flow::names::kLoadingScreenPrefab))
    screen->SendMessage(flow::messages::kLoadLevel, scene);
}
}  // namespace

void LevelScreen::Awake() {
  ShowInterstitial();
  _audio = gameObject().GetComponent<cc::AudioSource>();
  cc::AudioListener::SetVolume(flow::keys::Sound.Get() == 1 ? 1.0f : 0.0f);
  // Emptied first so that the list holds the parent's children once and in their order, which
  // ShowPage depends on.
  buttons.clear();
  if (cc::GameObject* parent = levelButtons.Get()) {
    for (cc::Transform* child : parent->transform().Children()) buttons.emplace_back(&child->gameObject());
    anim = parent->GetComponent<cc::Animator>();
  }
}

void LevelScreen::Update() {
  if (cc::Input::GetKeyDown(cc::KeyCode::Escape) || cc::Input::GetKeyDown(cc::KeyCode::JoystickButton1)) BackToMenu();
}

void LevelScreen::Click() {
  if (cc::AudioSource* source = _audio.Get()) source->Play();
}

void LevelScreen::BackToMenu() {
  LoadThroughLoadingScreen(flow::kMainMenu);
  Click();
}

void LevelScreen::ShowPage(bool second) {
  for (size_t i = 0; i < buttons.size(); ++i) {
    cc::GameObject* button = buttons[i].Get();
    if (!button) continue;
    // Indices start at 0: with eight per page, buttons 0 to 7 are on the first page and 8 onward
    // on the second.
    const bool onSecondPage = i >= static_cast<size_t>(kLevelsPerPage);
    button->SetActive(onSecondPage == second);
  }
}

void LevelScreen::Next() {
  Click();
  if (anim) anim->SetInteger("State", 2);
  ShowPage(true);
}

void LevelScreen::Previous() {
  Click();
  if (anim) anim->SetInteger("State", 1);
  ShowPage(false);
}

void LevelScreen::ShowInterstitial() {
  if (auto* ads = flow::Access<flow::AdService>::Get()) ads->ShowInterstitial();
  else cc::Log::Info("Adsmanager is Null");
}

int LevelSelection::LevelNumber() const {
  const std::string& name = gameObject().name;
  int n = 0;
  // The whole name has to parse: "12" gives 12, while "12a" stops before the end and "Level 3"
  // fails at once, so both give 0.
  auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), n);
  return error == std::errc() && end == name.data() + name.size() ? n : 0;
}

void LevelSelection::Start() {
  const int n = LevelNumber();
  cc::Transform& t = transform();
  cc::GameObject* number = t.childCount() > 0 ? &t.GetChild(0)->gameObject() : nullptr;
  cc::GameObject* lock = t.childCount() > 1 ? &t.GetChild(1)->gameObject() : nullptr;
  if (number)
    if (auto* text = number->GetComponent<cc::ui::Text>()) text->color = kNumberColor;
  auto* button = gameObject().GetComponent<cc::ui::Button>();
  // A level opens once the stored progress reaches its own number: with LevelComplete at 3, level
  // 3 is playable and level 4 is locked.
  if (flow::keys::LevelComplete.Get() >= n || _Lock) {
    if (lock) lock->SetActive(false);
    if (button) button->interactable = true;
  } else {
    if (button) button->interactable = false;
    if (lock) lock->SetActive(true);
    if (number) number->SetActive(false);
  }
}

void LevelSelection::LevelChange() {
  LoadThroughLoadingScreen(flow::CareerLevelScene(LevelNumber()));
  flow::keys::LevelsPlayedCount.Add(1);
}

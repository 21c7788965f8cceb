// Scenes whose content is still being built: a camera and a caption, so every index loads.
// The main menu and level selection stand-ins also list every playable scene as buttons,
// so each one can be reached from the menus until the real menus arrive.
#include <string>

#include "content/SceneList.h"
#include "content/standin/StandInNavigation.h"
#include "flow/LoadingScreen.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "flow/UiSound.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiFactory.h"

namespace content::standin {

using namespace cc;

namespace {

void LoadThroughLoadingScreen(int buildIndex) {
  PlayClick();
  if (GameObject* screen = Resources::Instantiate(flow::names::kLoadingScreenPrefab))
    screen->SendMessage(flow::messages::kLoadLevel, buildIndex);
}

ui::Button* SceneButton(Transform* parent, const std::string& label, int buildIndex, Vec2 at, Vec2 size) {
  ui::Button* button = ui::CreateButton("Play " + label, parent, label, size, at);
  if (auto* image = button->gameObject().GetComponent<ui::Image>()) image->color = Color(0.95f, 0.55f, 0.1f, 1);
  if (Transform* text = button->transform().Find("Text"))
    if (auto* t = text->gameObject().GetComponent<ui::Text>()) t->color = Color::White();
  button->onClick.AddListener([buildIndex] { LoadThroughLoadingScreen(buildIndex); });
  return button;
}

void AddSceneDirectory(Transform* root) {
  const Vec2 size{140, 60};
  for (int level = 1; level <= flow::kCareerLevelCount; ++level) {
    int column = (level - 1) % 8, row = (level - 1) / 8;
    SceneButton(root, "Level " + std::to_string(level), flow::CareerLevelScene(level),
                {-525 + column * 150.0f, 90 - row * 80.0f}, size);
  }
  const struct {
    const char* label;
    int index;
  } extras[] = {{"Free mode", flow::kFreeMode}, {"Police chase", flow::kPoliceChase}, {"Test track", flow::kTestTrackScene},
                {"Render test", flow::kRenderTestScene}};
  int shown = 0;
  for (auto& e : extras) shown += SceneManager::IsRegistered(e.index) ? 1 : 0;
  int i = 0;
  for (auto& e : extras) {
    if (!SceneManager::IsRegistered(e.index)) continue;
    SceneButton(root, e.label, e.index, {(i++ - (shown - 1) * 0.5f) * 150.0f, -120}, size);
  }
}

}  // namespace

void BuildPlaceholderScene(int buildIndex, const char* title) {
  auto* camera = GameObject::Create("Main Camera");
  camera->tag = flow::tags::kMainCamera;
  ui::Canvas* canvas = ui::CreateCanvas("PlaceholderCanvas");
  ui::Image* backdrop = ui::CreateImage("Backdrop", &canvas->transform(), {1280, 720}, {0, 0}, {},
                                        Color(0.07f, 0.09f, 0.13f, 1));
  backdrop->rectTransform().Stretch();
  ui::Text* caption = ui::CreateText("Caption", &canvas->transform(), title, {1000, 100}, {0, 250}, 48);
  caption->alignment = ui::TextAnchor::MiddleCenter;
  if (buildIndex == flow::kMainMenu || buildIndex == flow::kLevelSelection) {
    AddSceneDirectory(&canvas->transform());
  } else {
    ui::Button* menu = SceneButton(&canvas->transform(), "Main Menu", flow::kMainMenu, {0, -120}, {220, 64});
    menu->gameObject().name = "Go To Main Menu";
    menu->onClick.RemoveAllListeners();
    menu->onClick.AddListener([] { GoToMainMenu(); });
  }
  Log::Info("scene {} is empty: its content is not built yet", buildIndex);
}

}  // namespace content::standin

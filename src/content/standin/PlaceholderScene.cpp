// Scenes whose content is still being built: a camera, a caption and a way back to the main
// menu, so every index loads.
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

// Hands the build index to a fresh loading screen by message, which is what asks for the load. If
// the prefab cannot be instantiated, the click is played and no load is requested.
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
  // The index is captured by value because the listener runs long after this function has
  // returned.
  button->onClick.AddListener([buildIndex] { LoadThroughLoadingScreen(buildIndex); });
  return button;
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
  ui::Button* menu = SceneButton(&canvas->transform(), "Main Menu", flow::kMainMenu, {0, -120}, {220, 64});
  // SceneButton named the object "Play Main Menu"; code that looks the button up by
  // kGoToMainMenuButton needs this name instead.
  menu->gameObject().name = kGoToMainMenuButton;
  // SceneButton has already attached a listener that goes through the loading screen. If it
  // stayed, one tap would play the click twice and request the main menu by both routes.
  menu->onClick.RemoveAllListeners();
  menu->onClick.AddListener([] { GoToMainMenu(); });
  Log::Info("scene {} is empty: its content is not built yet", buildIndex);
}

}  // namespace content::standin

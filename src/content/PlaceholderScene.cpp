// Scenes whose content is still being built: a camera and a caption, so every index loads.
#include "content/SceneList.h"
#include "platform/core/Log.h"
#include "platform/ui/UiFactory.h"

namespace content {

using namespace cc;

void BuildPlaceholderScene(int buildIndex, const char* title) {
  auto* camera = GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  ui::Canvas* canvas = ui::CreateCanvas("PlaceholderCanvas");
  ui::Text* caption = ui::CreateText("Caption", &canvas->transform(), title, {1000, 100}, {0, 0}, 40);
  caption->alignment = ui::TextAnchor::MiddleCenter;
  Log::Info("scene {} is empty: its content is not built yet", buildIndex);
}

}  // namespace content

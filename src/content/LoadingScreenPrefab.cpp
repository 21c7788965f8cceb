// The "loading screen canvas" template: a full-screen card with the title and a fill bar.
#include "content/SceneList.h"
#include "flow/LoadingScreen.h"
#include "flow/Tags.h"
#include "platform/core/Resources.h"
#include "platform/ui/UiFactory.h"

namespace content {

using namespace cc;

void RegisterLoadingScreenPrefab() {
  // The lambda captures nothing and makes a new canvas on each call, so copies of the prefab share
  // no objects.
  Resources::RegisterPrefab(flow::names::kLoadingScreenPrefab, [] {
    ui::Canvas* canvas = ui::CreateCanvas("loading screen canvas", 100);
    Transform* root = &canvas->transform();
    ui::Image* background = ui::CreateImage("Background", root, {1280, 720}, {0, 0}, {}, Color(0.06f, 0.08f, 0.12f, 1));
    background->rectTransform().Stretch();
    ui::Text* title = ui::CreateText("Title", root, "CRASH <color=#ff8c1a>COURSE</color>", {900, 120}, {0, 90}, 84);
    title->alignment = ui::TextAnchor::MiddleCenter;
    title->fontStyle = ui::FontStyle::Bold;
    ui::Text* caption = ui::CreateText("Loading", root, "Loading...", {600, 50}, {0, -150}, 28);
    caption->alignment = ui::TextAnchor::MiddleCenter;
    caption->color = Color(0.8f, 0.85f, 0.9f, 1);
    ui::Image* frame = ui::CreateImage("BarFrame", root, {820, 36}, {0, -210}, {}, Color(0.2f, 0.23f, 0.3f, 1));
    // The fill is a child of the frame and 12 units smaller both ways (808 by 24 inside 820 by
    // 36), which leaves a border of 6 units all round.
    ui::Image* fill = ui::CreateImage("BarFill", &frame->transform(), {808, 24}, {0, 0}, {}, Color(1.0f, 0.55f, 0.1f, 1));
    fill->type = ui::Image::Type::Filled;
    fill->fillMethod = ui::Image::FillMethod::Horizontal;
    // With the Filled type the amount sets how much of the bar is drawn, so the card starts with
    // an empty bar.
    fill->SetFillAmount(0);
    fill->raycastTarget = false;

    // The component gets its bar and caption here, before the object is handed out, so whoever
    // instantiates the prefab has nothing left to wire.
    auto* screen = canvas->gameObject().AddComponent<LoadingScreen>();
    screen->slider = fill;
    screen->loading = &caption->gameObject();
    return &canvas->gameObject();
  });
}

}  // namespace content

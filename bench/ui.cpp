// Cost of the UI's per-frame work on a HUD-sized screen: the drawing order the renderer
// walks every frame, and one pointer hit test (a tap runs two or three).
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiFactory.h"

namespace {

// 12 panels of 8 buttons with labels, plus 40 loose images and texts: about 250 widgets,
// more than any screen of the game shows at once.
void BuildHud() {
  cc::ui::Canvas* canvas = cc::ui::CreateCanvas("HUD");
  for (int p = 0; p < 12; ++p) {
    cc::ui::Image* panel = cc::ui::CreateImage("Panel", &canvas->transform(), {300, 200},
                                               {-500.0f + 90.0f * p, -200.0f + 30.0f * p});
    for (int b = 0; b < 8; ++b)
      cc::ui::CreateButton("Button", &panel->transform(), "Label", {60, 30}, {-100.0f + 30.0f * b, 0});
  }
  for (int i = 0; i < 20; ++i) {
    cc::ui::CreateImage("Icon", &canvas->transform(), {40, 40}, {-600.0f + 60.0f * i, 320});
    cc::ui::CreateText("Value", &canvas->transform(), "<color=red>12</color>", {80, 30}, {-600.0f + 60.0f * i, 280});
  }
}

void BM_UiDrawList(benchmark::State& state) {
  cc::Log::SetConsole(false);
  cc::Engine engine;
  BuildHud();
  for (auto _ : state) benchmark::DoNotOptimize(cc::ui::BuildDrawList());
}
BENCHMARK(BM_UiDrawList);

void BM_UiHitTest(benchmark::State& state) {
  cc::Log::SetConsole(false);
  cc::Engine engine;
  cc::ui::EventSystem* events = cc::ui::InstallEventSystem();
  BuildHud();
  for (auto _ : state) benchmark::DoNotOptimize(events->RaycastTop({700, 400}));
}
BENCHMARK(BM_UiHitTest);

}  // namespace

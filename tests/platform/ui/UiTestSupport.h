#pragma once
// A running engine with the UI event system on a 1280×720 screen, and a few builders.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiFactory.h"

namespace cc::ui::test {

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    Log::SetConsole(false);
    Screen::SetSize(1280, 720);
    events = InstallEventSystem();
    canvas = CreateCanvas("Canvas");
  }
  ~UiTest() override { Screen::SetSize(1280, 720); }

  /// A button of 200×100 whose centre is at (cx, cy) canvas units from the canvas centre,
  /// counting its clicks.
  Button* MakeButton(const std::string& name, Vec2 at, int* clicks, Transform* parent = nullptr) {
    Button* b = CreateButton(name, parent ? parent : &canvas->transform(), "", {200, 100}, at);
    if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  /// Screen point of a canvas-centre offset (scale 1 at 1280×720).
  static Vec2 At(Vec2 offset) { return Vec2{640, 360} + offset; }
  void Click(Vec2 screen, int pointer = kMousePointerId) {
    events->PointerDown(pointer, screen);
    events->PointerUp(pointer, screen);
  }

  Engine engine;
  EventSystem* events = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace cc::ui::test

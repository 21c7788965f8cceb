#pragma once
// The real main menu scene, headless, on a fresh data folder, and a few lookups of its parts.
#include <gtest/gtest.h>

#include <string>

#include "flow/Scenes.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"

namespace cc::test {

inline HarnessOptions MenuOptions(int scene = flow::kMainMenu) {
  HarnessOptions o;
  o.startScene = scene;
  return o;
}

struct MenuFixture {
  explicit MenuFixture(int scene = flow::kMainMenu) : h(MenuOptions(scene)) { h.Frames(3); }
  GameHarness h;

  GameObject* Object(const std::string& name) {
    GameObject* go = h.Find(name);
    EXPECT_NE(go, nullptr) << name;
    return go;
  }
  bool Open(const std::string& name) {
    GameObject* go = h.Find(name);
    return go && go->activeInHierarchy();
  }
  template <class T>
  T* Get(const std::string& name) {
    GameObject* go = h.Find(name);
    return go ? go->GetComponent<T>() : nullptr;
  }
  /// Taps `name` and runs a few frames so panels settle.
  bool Tap(const std::string& name, int frames = 2) {
    const bool tapped = h.Press(name);
    h.Frames(frames);
    return tapped;
  }
  std::string TextOf(const std::string& name) {
    auto* t = Get<ui::Text>(name);
    return t ? t->text : std::string("<none>");
  }
};

}  // namespace cc::test

// Pause and resume: window focus, minimising and a phone's background events reach
// components as one OnApplicationPause per change.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

// Records each pause value a component hears, so the tests can compare the whole sequence and
// catch repeats as well as wrong values. Events go in through the harness's SendAppEvent and come
// out as OnApplicationPause calls on listeners. One test feeds interleaved event sequences to a
// single listener. The other checks which objects are told, depending on whether they are awake,
// destroyed, still loading or created after a relaunch.
struct PauseListener : Component {
  std::vector<bool> heard;
  void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

using Application::AppEvent;

TEST(ApplicationPause, ComponentsHearOneCallPerChangeWhateverTheEventsInterleave) {
  struct Case {
    const char* what;
    std::vector<AppEvent> events;
    std::vector<bool> heard;
  } cases[] = {
      {"focus lost twice, then back", {AppEvent::FocusLost, AppEvent::FocusLost, AppEvent::FocusGained}, {true, false}},
      {"minimise takes the focus; restore brings the window before the focus",
       {AppEvent::Minimized, AppEvent::FocusLost, AppEvent::Restored, AppEvent::FocusGained},
       {true, false}},
      {"phone background and back", {AppEvent::EnteredBackground, AppEvent::EnteredForeground}, {true, false}},
      {"focus back while still in the background",
       {AppEvent::EnteredBackground, AppEvent::FocusLost, AppEvent::FocusGained, AppEvent::EnteredForeground},
       {true, false}},
      {"resume events without a pause", {AppEvent::FocusGained, AppEvent::Restored, AppEvent::EnteredForeground}, {}},
      {"paused twice over", {AppEvent::FocusLost, AppEvent::FocusGained, AppEvent::Minimized, AppEvent::Restored},
       {true, false, true, false}},
  };
  for (const Case& c : cases) {
    test::GameHarness h(test::HarnessOptions::Bare());
    auto* listener = GameObject::Create("listener")->AddComponent<PauseListener>();
    // In the background case, FocusGained must add nothing because the app is still in the
    // background; only EnteredForeground completes the resume, giving {true, false}.
    for (AppEvent e : c.events) {
      h.SendAppEvent(e);
      h.Frame();
    }
    EXPECT_EQ(listener->heard, c.heard) << c.what;
    EXPECT_FALSE(Application::IsPaused()) << c.what;
  }
}

TEST(ApplicationPause, OnlyAwakeComponentsHearItAndANewRunStartsUnpaused) {
  SceneManager::ClearRegistry();
  SceneManager::Register(1, "", [](Scene&) { GameObject::Create("staged")->AddComponent<PauseListener>(); });
  test::HarnessOptions o = test::HarnessOptions::Bare();
  test::GameHarness h(o);
  auto* awake = GameObject::Create("awake")->AddComponent<PauseListener>();
  auto* gone = GameObject::Create("gone")->AddComponent<PauseListener>();
  // The pointer gone dangles from here on; the FocusLost below must not reach the destroyed
  // listener.
  DestroyImmediate(&gone->gameObject());
  auto op = SceneManager::LoadSceneAsync(1);
  h.Frame();  // built, waiting for activation: its objects are not awake yet
  h.SendAppEvent(AppEvent::FocusLost);
  // No frame runs after the event, so the call has to arrive within SendAppEvent itself.
  EXPECT_EQ(awake->heard, std::vector<bool>{true});
  EXPECT_TRUE(Application::IsPaused());
  ASSERT_TRUE(h.RunUntil([&] { return op->isDone; }, 1));
  auto* staged = GameObject::Find("staged")->GetComponent<PauseListener>();
  // Waking during a pause brings no late call, so the first thing this listener hears is the
  // resume, false without a true before it.
  EXPECT_TRUE(staged->heard.empty());
  h.SendAppEvent(AppEvent::FocusGained);
  EXPECT_EQ(staged->heard, std::vector<bool>{false});

  h.SendAppEvent(AppEvent::Minimized);
  h.Relaunch(-1);  // a new launch forgets the old window's state
  EXPECT_FALSE(Application::IsPaused());
  auto* fresh = GameObject::Create("fresh")->AddComponent<PauseListener>();
  // Had the minimised state outlived the relaunch, this event would count as a change and fresh
  // would hear false.
  h.SendAppEvent(AppEvent::Restored);
  EXPECT_TRUE(fresh->heard.empty());
  // The registry outlasts the harness's run, so scene 1 is removed before other tests.
  SceneManager::ClearRegistry();
}

}  // namespace
}  // namespace cc

/*
 * Starts, steps and stops a headless game inside the test's own process. The constructor settles
 * the data folder and registers content once, then Boot resets process-wide state and builds an
 * engine. Relaunch repeats only Shutdown and Boot, so the same folder carries over to the new
 * launch. Timed runs and waits all come down to Frame, which advances the engine by kFrameTime.
 */
#include "support/GameHarness.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "content/GameContent.h"
#include "platform/ads/MobileAds.h"
#include "platform/app/App.h"
#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/services/AnalyticsServices.h"
#include "platform/store/PlayerPrefs.h"
#include "support/HarnessInput.h"

namespace cc::test {

std::string MakeTempDir(const std::string& prefix) {
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto path = base / (prefix + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::error_code ec;
    // A folder that already exists gives false, so the next counter value is tried and a leftover
    // folder is not reused.
    if (std::filesystem::create_directory(path, ec)) return path.string();
  }
}

GameHarness::GameHarness(HarnessOptions o) : options(std::move(o)) {
  Log::SetConsole(false);
  dir = options.dataDir;
  if (dir.empty()) {
    dir = MakeTempDir("crashcourse-test");
    ownsDir = true;
  }
  if (options.registerContent) content::RegisterGameContent();
  Boot(options.startScene);
}

GameHarness::~GameHarness() {
  // Closes the store before its folder is deleted; a folder the test passed in stays.
  Shutdown();
  if (ownsDir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
}

void GameHarness::Boot(int startScene) {
  Application::ResetRunState();
  ads::ResetNetwork();  // a new launch: no ads loaded, nothing told to the partners
  services::ResetAll();  // and no analytics service started
  Application::SetPersistentDataPath(dir);
  Application::SetHeadless(true);
  PlayerPrefs::Open(dir);
  EngineSettings settings;
  settings.loadBudgetSeconds = 0;  // one build step a frame, as headless runs of the game
  enginePtr = std::make_unique<Engine>(settings);
  InstallHeadlessBackends();
  if (options.registerContent) {
    AppOptions app;
    app.headless = true;
    app.autoplay = options.autoplay;
    app.dataDir = dir;
    content::BeforeFirstScene(app);
  }
  if (startScene >= 0) {
    SceneManager::LoadScene(startScene);
    enginePtr->FinishPendingLoad();  // the first frame already runs the scene
  }
}

void GameHarness::Shutdown() {
  // The engine goes first, so its teardown still finds PlayerPrefs open.
  enginePtr.reset();
  PlayerPrefs::Close();
}

void GameHarness::Relaunch(int startScene) {
  Shutdown();
  Boot(startScene);
}

void GameHarness::Frame() { enginePtr->Frame(kFrameTime); }

void GameHarness::SendAppEvent(Application::AppEvent event) { Application::HandleAppEvent(event); }

void GameHarness::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

// Rounds to the nearest whole frame: 0.02 s is 1.2 frames and runs 1, 0.005 s runs none.
void GameHarness::Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

// Checks before each frame and once after the last, so a condition that already holds costs no
// frame; 0.5 s allows 30 frames and 31 checks.
bool GameHarness::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
  int frames = static_cast<int>(maxSeconds * 60.0 + 0.5);
  for (int i = 0; i < frames; ++i) {
    if (condition()) return true;
    Frame();
  }
  return condition();
}

bool GameHarness::RunUntilScene(int buildIndex, double maxSeconds) {
  return RunUntil([&] { return ActiveScene() == buildIndex; }, maxSeconds);
}

int GameHarness::ActiveScene() const {
  Scene* s = SceneManager::GetActiveScene();
  return s ? s->buildIndex() : -1;
}

// With duplicate names the first match wins; objects being destroyed are passed over.
GameObject* GameHarness::Find(const std::string& name) const {
  for (GameObject* go : AllGameObjects())
    if (go->name == name && !go->IsDestroying()) return go;
  return nullptr;
}

bool GameHarness::Press(const std::string& objectName) {
  GameObject* go = Find(objectName);
  // Find also returns inactive objects, which a player could not tap.
  if (!go || !go->activeInHierarchy()) return false;
  return TapUiObject(*go, *this);
}

}  // namespace cc::test

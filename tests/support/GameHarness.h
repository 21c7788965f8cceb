#pragma once
// Boots the game headless on a temporary data folder with a fixed frame time (1/60 s), so a
// test plays the game as a player would: step frames, press buttons by object name, inject
// input, and read the store, the analytics events and the log. As in the game, the start
// scene is up before the first frame, and background loads build one step per frame (so a
// load takes the same frames on every machine) and hold their loading screen for
// EngineSettings::minLoadingScreenSeconds.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cc::test {

struct HarnessOptions {
  /// Scene to start in; -1 starts no scene (a bare engine for unit tests).
  int startScene = 0;
  /// Data folder; empty makes a fresh temporary one that is removed afterwards.
  std::string dataDir;
  /// Runs with the game's content registered (scenes, prefabs, clips).
  bool registerContent = true;
  /// The scripted player drives, as with --autoplay.
  bool autoplay = false;

  /// A bare engine: no scene and no game content, for tests of the engine itself.
  static HarnessOptions Bare() {
    HarnessOptions o;
    o.startScene = -1;
    o.registerContent = false;
    return o;
  }
};

class GameHarness {
 public:
  explicit GameHarness(HarnessOptions options = {});
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  static constexpr float kFrameTime = 1.0f / 60.0f;

  /// Runs one frame (or n frames) of 1/60 s of unscaled time.
  void Frame();
  void Frames(int count);
  /// Runs frames for `seconds` of unscaled time (60 per second).
  void Seconds(double seconds);
  /// Runs frames until `condition` holds; false if it did not within `maxSeconds`.
  bool RunUntil(const std::function<bool()>& condition, double maxSeconds);
  /// Runs until the active scene is `buildIndex`.
  bool RunUntilScene(int buildIndex, double maxSeconds = 30);

  /// Sends a window or phone lifecycle event (focus, minimise, background) as the desktop
  /// and phone backends do; components hear OnApplicationPause once per change.
  void SendAppEvent(Application::AppEvent event);

  /// Quits and starts the game again on the same data folder (a new launch).
  void Relaunch(int startScene = 0);

  Engine& engine() { return *enginePtr; }
  int ActiveScene() const;
  /// An object by name in the loaded scenes, inactive ones included.
  GameObject* Find(const std::string& name) const;
  /// Presses and releases the pointer on the centre of the named UI object, as a player's tap.
  /// Returns false when no such object is on screen.
  bool Press(const std::string& objectName);

  const std::string& dataDir() const { return dir; }
  Log::Capture& log() { return capture; }

 private:
  void Boot(int startScene);
  void Shutdown();

  HarnessOptions options;
  std::string dir;
  bool ownsDir = false;
  Log::Capture capture;
  std::unique_ptr<Engine> enginePtr;
};

/// A unique empty folder under the system's temporary folder.
std::string MakeTempDir(const std::string& prefix);

}  // namespace cc::test

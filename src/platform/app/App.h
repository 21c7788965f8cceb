#pragma once
// The game's executable: command line, data folder, backends and the main loop.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace cc {

struct AppOptions {
  bool headless = false;
  bool offscreen = false;
  bool autoplay = false;
  bool fullscreen = false;
  std::string dataDir;     ///< empty: the player's XDG data folder
  std::string scene;       ///< build index or registered scene name; empty: the boot scene
  double seconds = -1;     ///< stop after this much unscaled time; < 0 runs until quit
  std::string screenshot;  ///< PNG saved from the last frame before exit
  std::string promoConfig; ///< JSON file replacing the cross-promotion settings
  int width = 1280, height = 720;
  bool stats = false;      ///< print the one-line run summary on exit (benchmark mode)
  int quality = -1;        ///< graphics quality for this run (0..2); < 0: whatever the game sets
  int fpsCap = -1;         ///< windowed frame cap; 0 none; < 0 the display's rate without vsync
  /// --safe-area X,Y,W,H: the screen's safe area in pixels from the bottom-left corner, for
  /// trying phone layouts on a desktop (which has none: the whole window is safe).
  bool safeAreaSet = false;
  float safeArea[4] = {0, 0, 0, 0};
  /// The game's own options (GameHooks::options) given on the command line: name without the
  /// dashes, and its value ("" for a flag).
  std::vector<std::pair<std::string, std::string>> gameOptions;
  /// The value of the game option `name` (without dashes), or null when it was not given.
  const std::string* GameOption(const std::string& name) const {
    for (const auto& [key, value] : gameOptions)
      if (key == name) return &value;
    return nullptr;
  }
};

/// An option the game adds to the command line: `--<name> VALUE` (or a flag without a value).
struct GameOption {
  std::string name;       ///< without the dashes
  std::string valueName;  ///< shown in the help ("FILE"); empty for a flag
  std::string help;       ///< one line
};

/// What the game plugs into the platform's executable.
struct GameHooks {
  /// Registers scenes, prefabs and assets (runs once, before the engine starts).
  std::function<void()> registerContent;
  /// Runs after the engine and backends exist and before the first scene loads.
  std::function<void(const AppOptions&)> beforeFirstScene;
  /// Extra help lines for game-specific options.
  std::string extraHelp;
  /// Game sub-commands: `crashcourse <name> ARGS...` runs `run` with ARGS instead of the game
  /// and exits with what it returns ("prefs" is the platform's own). `usage` is the help line
  /// after the command's name.
  struct Command {
    std::string name;
    std::string usage;
    std::function<int(const std::vector<std::string>&)> run;
  };
  std::vector<Command> commands;
  /// Game options accepted beside the platform's own; their values land in
  /// AppOptions::gameOptions.
  std::vector<GameOption> options;
  /// Runs after the command line is read and the data folder and the store are open, before
  /// the content is registered. It may change the options (the start scene). Returns < 0 to
  /// go on, or the exit code to stop with (having said why in one line).
  std::function<int(AppOptions&)> prepareRun;
};

/// Parses the command line. Returns false and fills `error` on bad input: unknown options,
/// missing or empty values, and numbers that are not finite decimals in range (whole
/// numbers where a count or an index is meant).
[[nodiscard]] bool ParseCommandLine(const std::vector<std::string>& args, AppOptions& options, bool& wantsHelp,
                      std::string& error, const std::vector<GameOption>& gameOptions = {});
/// The default data folder: $XDG_DATA_HOME/crashcourse, else ~/.local/share/crashcourse.
std::string DefaultDataDir();
/// The refresh rate of the game window's display in Hz, or 0 when unknown.
int DisplayRefreshRate();
/// Headless backends (scripted input, silent audio, local analytics) for tests and servers.
void InstallHeadlessBackends();
/// Window, GL, SDL input and OpenAL. Returns false when no display can be opened.
[[nodiscard]] bool InstallDesktopBackends(const AppOptions& options);

/// Saves the requested screenshot while the last frame is still on screen.
void FinishDesktopFrame(const AppOptions& options);

/// Runs the whole program; returns the process exit code.
int RunApp(int argc, char** argv, const GameHooks& hooks);

}  // namespace cc

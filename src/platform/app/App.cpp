/*
 * Turns the command line into a running game and a process exit code. RunApp first hands
 * subcommands to their own handlers, then parses the options, opens the data folder, log and saved
 * values, and builds the engine with headless or desktop backends. It loads the first scene and
 * runs frames until a quit request or the time limit. A bad command line or unknown scene exits
 * with 2, and a data folder or backend failure with 1. The parsers accept only exact, in-range
 * text, so a typing slip stops the run with a message instead of being half understood.
 */
#include "platform/app/App.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string_view>

#include "platform/app/FramePacer.h"
#include "platform/app/RunStats.h"
#include "platform/core/AllocationCounter.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsCommand.h"

namespace cc {
namespace {

// Kept apart from kOptions because PrintUsage puts the game's own subcommands between the two.
constexpr const char* kUsage =
    "usage: crashcourse [options]\n"
    "       crashcourse prefs list|get KEY|set KEY int|float|string VALUE|clear [--data-dir DIR]\n";

// Descriptions start at column 22, the width PrintUsage pads the game's own options to.
constexpr const char* kOptions =
    "\n"
    "options:\n"
    "  --headless          run without window, rendering or sound, as fast as possible\n"
    "  --offscreen         render without a display (software rasteriser)\n"
    "  --data-dir DIR      folder for the saved game, log and downloads\n"
    "  --scene N           start at scene N (a build index or a scene name)\n"
    "  --seconds S         stop after S seconds (60 x S frames headless) and exit 0\n"
    "  --autoplay          let the scripted player play\n"
    "  --screenshot FILE   save the last frame as PNG before exit\n"
    "  --promo-config FILE cross-promotion settings (JSON) to use instead of the built-in ones\n"
    "  --size WxH          window size (default 1280x720)\n"
    "  --fullscreen        start in fullscreen (F11 or alt+enter toggles)\n"
    "  --stats             print one line of frame, memory and load figures on exit\n"
    "  --quality N         graphics quality for this run: 0 low, 1 medium, 2 high\n"
    "  --fps-cap N         hold the window to N frames per second (0: no cap; default:\n"
    "                      the display's rate when vsync does not hold it)\n"
    "  --safe-area X,Y,W,H the screen's safe area in pixels from the bottom-left corner\n"
    "                      (try a phone's notch: --size 1080x2340 --safe-area 0,60,1080,2190)\n"
    "  --help              show this help\n";

// Longest run --seconds accepts: a bit over 115 days, far past any soak run, and small
// enough that its frame count (60 a second) is exact in every type it passes through.
constexpr double kMaxSeconds = 1e7;

// Empty text is not a number here, which is how a missing side in "1280x" or a bare exponent in
// "1e" gets refused.
bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A whole number written as plain decimal digits (no sign, spaces or other bases), in range.
bool ParseWhole(std::string_view text, long long min, long long max, long long& out) {
  // from_chars alone would take a leading minus and stop quietly at the first odd character. It
  // may also have written `out` before the range test fails, so callers use `out` only after true.
  if (!AllDigits(text)) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= min && out <= max;
}

// A finite decimal number as a person types it: digits with an optional fraction and
// exponent ("20", "0.5", ".5", "1e3"); no sign, spaces, hex, "inf" or "nan", and nothing that
// overflows. from_chars reads it the same whatever the locale says a decimal point is.
bool ParseDecimal(std::string_view text, double min, double max, double& out) {
  // `digits` counts both sides of the point together, so "5." and ".5" pass while a lone "." does
  // not.
  size_t i = 0, digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // An exponent must have digits after its optional sign: "1e+3" passes, "1e+" does not.
    if (!AllDigits(text.substr(i))) return false;
    i = text.size();
  }
  // Anything left over is an error: "20s" stops at index 2 of 3.
  if (i != text.size()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out) && out >= min && out <= max;
}

// "WIDTHxHEIGHT" with both sides whole numbers in range.
bool ParseSize(const std::string& text, int& width, int& height) {
  // Splits at the first 'x', so "1280x720x2" leaves "720x2" for the height, which fails the digit
  // test.
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  long long w = 0, h = 0;
  if (!ParseWhole(std::string_view(text).substr(0, x), 64, 8192, w) ||
      !ParseWhole(std::string_view(text).substr(x + 1), 64, 8192, h))
    return false;
  // Written only after both sides have passed, so a refused size leaves the caller's values as
  // they were.
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

// A variable that is set but empty counts as unset. The last resort is a relative path, so it
// depends on the folder the game is started from.
std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return (std::filesystem::path(xdg) / "crashcourse").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (std::filesystem::path(home) / ".local/share/crashcourse").string();
  return "crashcourse-data";
}

// X,Y,W,H in pixels (decimals allowed): the corner at or above 0, the size above 0.
bool ParseSafeArea(const std::string& text, float (&area)[4]) {
  std::string_view rest = text;
  for (int i = 0; i < 4; ++i) {
    // The fourth value takes all the remaining text, so a fifth one is caught: "1,2,3,4,5" leaves
    // "4,5", which is not a decimal.
    const size_t comma = i < 3 ? rest.find(',') : rest.size();
    if (comma == std::string_view::npos) return false;
    double value = 0;
    // X and Y may be 0, but a width or height of 0 is refused. Values parsed before a failure stay
    // in `area`, so it counts only when the result is true.
    if (!ParseDecimal(rest.substr(0, comma), 0, 8192, value) || (i >= 2 && value <= 0)) return false;
    area[i] = static_cast<float>(value);
    rest = i < 3 ? rest.substr(comma + 1) : std::string_view();
  }
  return true;
}

// Reads the arguments from left to right into `o`, a repeated built-in option replacing its
// earlier value. The first mistake ends parsing with false and a message in `error`. Asking for
// help does not end it, so "--help --nonsense" is still reported as an error.
bool ParseCommandLine(const std::vector<std::string>& args, AppOptions& o, bool& wantsHelp,
                      std::string& error, const std::vector<GameOption>& gameOptions) {
  wantsHelp = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like, even one starting with "--", and moves `i`
    // past it so that the loop does not read it as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    long long whole = 0;
    if (a == "--help" || a == "-h") {
      wantsHelp = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--offscreen") {
      o.offscreen = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
      if (o.dataDir.empty()) {
        // An empty folder would mean the current one: the saved game would land wherever
        // the game happened to be started from.
        error = "--data-dir needs a folder, not an empty value";
        return false;
      }
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
      // Names start with a letter; anything that starts like a number must be an index.
      const char first = o.scene.empty() ? '\0' : o.scene[0];
      // "2" is accepted as an index, while "-1", "1.5" and "2nd" are refused as malformed numbers.
      // Other text passes as a name, and RunApp checks later whether such a scene exists.
      const bool numeric = (first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.';
      if (o.scene.empty() || (numeric && !ParseWhole(o.scene, 0, INT_MAX, whole))) {
        error = "--scene needs a scene index (a whole number) or a scene name, not '" + o.scene + "'";
        return false;
      }
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--promo-config") {
      if (!value(o.promoConfig)) return false;
    } else if (a == "--seconds") {
      double seconds = 0;
      if (!value(v)) return false;
      if (!ParseDecimal(v, 0, kMaxSeconds, seconds)) {
        error = "--seconds needs a number of seconds from 0 to 10000000, not '" + v + "'";
        return false;
      }
      o.seconds = seconds;
    } else if (a == "--size") {
      if (!value(v)) return false;
      if (!ParseSize(v, o.width, o.height)) {
        error = "--size needs WIDTHxHEIGHT, each 64 to 8192, for example 1280x720, not '" + v + "'";
        return false;
      }
    } else if (a == "--quality") {
      if (!value(v)) return false;
      if (!ParseWhole(v, 0, 2, whole)) {
        error = "--quality needs 0, 1 or 2, not '" + v + "'";
        return false;
      }
      o.quality = static_cast<int>(whole);
    } else if (a == "--fps-cap") {
      if (!value(v)) return false;
      if (!ParseWhole(v, 0, 1000, whole)) {
        error = "--fps-cap needs frames per second from 0 (no cap) to 1000, not '" + v + "'";
        return false;
      }
      o.fpsCap = static_cast<int>(whole);
    } else if (a == "--safe-area") {
      if (!value(v)) return false;
      if (!ParseSafeArea(v, o.safeArea)) {
        error = "--safe-area needs X,Y,WIDTH,HEIGHT in pixels, for example 0,60,1080,2190, not '" + v + "'";
        return false;
      }
      o.safeAreaSet = true;
    } else {
      // The game's options are tried last, so one sharing a built-in name would never be reached.
      const GameOption* game = nullptr;
      for (const GameOption& option : gameOptions)
        if (a == "--" + option.name) game = &option;
      if (!game) {
        error = "unknown option '" + a + "'";
        return false;
      }
      // An empty valueName marks a plain flag, which is stored with an empty value.
      if (!game->valueName.empty()) {
        if (!value(v)) return false;
        if (v.empty()) {
          error = a + " needs " + game->valueName + ", not an empty value";
          return false;
        }
      } else {
        v.clear();
      }
      // Appended rather than replaced, so repeats of a game option are all kept in the order
      // given.
      o.gameOptions.emplace_back(game->name, v);
    }
  }
  return true;
}

// Handles "prefs" without starting the engine. --data-dir may stand anywhere among the words: "set
// K int 5 --data-dir d" passes on set, K, int and 5, with d as the folder.
static int RunPrefs(const std::vector<std::string>& args) {
  std::vector<std::string> words;
  std::string dataDir = DefaultDataDir();
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--data-dir") {
      if (i + 1 >= args.size()) {
        std::cerr << "--data-dir needs a value\n";
        return 2;
      }
      dataDir = args[++i];
      if (dataDir.empty()) {
        std::cerr << "--data-dir needs a folder, not an empty value\n";
        return 2;
      }
    } else {
      words.push_back(args[i]);
    }
  }
  Log::SetConsole(false);  // store messages go to the command's own error output
  return RunPrefsCommand(words, dataDir, std::cout, std::cerr);
}

static void PrintUsage(std::ostream& to, const GameHooks& hooks) {
  to << kUsage;
  for (const GameHooks::Command& command : hooks.commands)
    to << "       crashcourse " << command.name << " " << command.usage << "\n";
  to << kOptions;
  for (const GameOption& option : hooks.options) {
    std::string left = "  --" + option.name + (option.valueName.empty() ? "" : " " + option.valueName);
    // Short entries are padded to the description column; one that already fills 22 characters
    // gets a single space so the texts do not touch.
    if (left.size() < 22) left.resize(22, ' ');
    else left += ' ';
    to << left << option.help << "\n";
  }
  to << hooks.extraHelp;
}

// No scene given means index 0. An unknown name is not reported here; the caller tests whatever
// index comes back.
static int StartScene(const AppOptions& o) {
  if (o.scene.empty()) return 0;
  long long index = 0;
  if (ParseWhole(o.scene, 0, INT_MAX, index)) return static_cast<int>(index);
  return SceneManager::IndexOfName(o.scene);
}

int RunApp(int argc, char** argv, const GameHooks& hooks) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Subcommands count only as the first word, and are tried before option parsing, which would
  // call them unknown options.
  if (!args.empty() && args[0] == "prefs") return RunPrefs({args.begin() + 1, args.end()});
  if (!args.empty()) {
    for (const GameHooks::Command& command : hooks.commands)
      if (args[0] == command.name) return command.run({args.begin() + 1, args.end()});
  }

  AppOptions options;
  bool wantsHelp = false;
  std::string error;
  if (!ParseCommandLine(args, options, wantsHelp, error, hooks.options)) {
    std::cerr << "crashcourse: " << error << "\n";
    PrintUsage(std::cerr, hooks);
    return 2;
  }
  if (wantsHelp) {
    PrintUsage(std::cout, hooks);
    return 0;
  }

  if (options.dataDir.empty()) options.dataDir = DefaultDataDir();
  std::error_code ec;
  // A folder that already exists is no error, so this stops only when the path cannot be made.
  std::filesystem::create_directories(options.dataDir, ec);
  if (ec) {
    std::cerr << "crashcourse: cannot create the data folder " << options.dataDir << ": "
              << ec.message() << "\n";
    return 1;
  }
  // The folder has to exist by now, since the log and the saved values are both opened in it.
  Application::SetPersistentDataPath(options.dataDir);
  Application::SetHeadless(options.headless);
  Log::OpenFile((std::filesystem::path(options.dataDir) / "crashcourse.log").string());
  PlayerPrefs::Open(options.dataDir);
  if (hooks.prepareRun) {
    const int stop = hooks.prepareRun(options);
    // A negative result means carry on; 0 or more ends the run here and becomes the exit code.
    if (stop >= 0) {
      PlayerPrefs::Close();
      Log::OpenFile("");
      return stop;
    }
  }

  // Comes before the first scene is resolved, because the start scene is checked against the
  // registered ones.
  if (hooks.registerContent) hooks.registerContent();
  // Declared outside the block below so that it outlives the engine. After a normal run the engine
  // is destroyed at the block's end, while the saved values and the log are still open.
  int exitCode = 0;
  {
    EngineSettings settings;
    // Headless runs build one load step a frame, so a run repeats frame for frame.
    if (options.headless) settings.loadBudgetSeconds = 0;
    Engine engine(settings);
    if (options.headless) {
      InstallHeadlessBackends();
    } else if (!InstallDesktopBackends(options)) {
      // The renderer has said why in one line, with the hint to use --headless.
      PlayerPrefs::Close();
      return 1;
    }
    if (options.quality >= 0) PinQualityLevel(options.quality);
    if (options.safeAreaSet)
      Screen::SetSafeArea({options.safeArea[0], options.safeArea[1], options.safeArea[2], options.safeArea[3]});
    if (hooks.beforeFirstScene) hooks.beforeFirstScene(options);

    int first = StartScene(options);
    // Catches both an unknown name and an index that no scene has.
    if (!SceneManager::IsRegistered(first)) {
      std::cerr << "crashcourse: no scene '" << options.scene << "'\n";
      PlayerPrefs::Close();
      return 2;
    }
    SceneManager::LoadScene(first);
    engine.FinishPendingLoad();  // the first frame shown already has the scene

    FramePacerSettings pacing;
    pacing.capFps = options.fpsCap;
    // A headless run has no display to follow, and the loop below never paces it.
    if (!options.headless) pacing.refreshHz = DisplayRefreshRate();
    FramePacer pacer(pacing);
    std::unique_ptr<RunStats> stats = options.stats ? std::make_unique<RunStats>() : nullptr;

    // Rounds to the nearest frame: 2.5 seconds give 150 frames. Without --seconds the value is -1,
    // meaning no limit, while 0 ends the run before its first frame.
    const int64_t headlessFrames =
        options.seconds >= 0 ? static_cast<int64_t>(options.seconds * 60.0 + 0.5) : -1;
    const double runStart = SteadySeconds();
    // There is no previous frame to measure yet, so the first step is taken as a sixtieth of a
    // second.
    double frameStart = runStart, lastFrameSeconds = 1.0 / 60.0;
    for (int64_t frame = 0; !Application::QuitRequested(); ++frame) {
      if (options.headless) {
        if (headlessFrames >= 0 && frame >= headlessFrames) break;
      } else if (options.seconds >= 0 && Time::unscaledTime() >= options.seconds) {
        break;
      }
      // Taken before the frame so that the differences afterwards belong to this frame alone.
      const uint64_t allocationsBefore = AllocationCount(), gameAllocationsBefore = GameAllocationCount();
      const bool loadingBefore = engine.LoadInProgress();
      // Headless steps are fixed, whatever the machine's speed. In a window the step is the last
      // frame's real length, at most a quarter of a second, so a two-second stall advances the
      // game by 0.25 and not by 2.
      engine.Frame(options.headless ? 1.0f / 60.0f : static_cast<float>(std::min(lastFrameSeconds, 0.25)));
      // Gets the time already spent on this frame. The clock is read again only afterwards, so any
      // waiting counts as part of the frame's length.
      if (!options.headless) pacer.Pace(SteadySeconds() - frameStart);
      const double frameEnd = SteadySeconds();
      lastFrameSeconds = frameEnd - frameStart;
      if (stats) {
        // Frames that touch a load, or fall within the warm-up count after a scene's activation,
        // are marked as not steady so the statistics can tell them apart.
        const bool steady = !loadingBefore && !engine.LoadInProgress() &&
                            engine.clock().frameCount > engine.LastActivationFrame() + RunStats::kWarmupFrames;
        stats->AddFrame(lastFrameSeconds, AllocationCount() - allocationsBefore, steady,
                        GameAllocationCount() - gameAllocationsBefore);
      }
      // The next frame starts where this one ended, so the time spent recording statistics is
      // counted and not lost between frames.
      frameStart = frameEnd;
    }
    exitCode = Application::ExitCode();
    FinishDesktopFrame(options);
    if (stats) {
      // `frameStart` is now the end of the last frame, so the finishing work just above is not
      // part of the reported time.
      stats->SetWallSeconds(frameStart - runStart);
      stats->SetLongestLoadSeconds(engine.LongestLoadSeconds());
      // One write, so no log line from another thread lands inside it.
      const std::string line = stats->Line() + "\n";
      std::fflush(stdout);
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fflush(stdout);
    }
  }
  PlayerPrefs::Close();
  Log::OpenFile("");
  return exitCode;
}

}  // namespace cc

#include "platform/app/App.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsCommand.h"

namespace cc {
namespace {

constexpr const char* kUsage =
    "usage: crashcourse [options]\n"
    "       crashcourse prefs list|get KEY|set KEY int|float|string VALUE|clear [--data-dir DIR]\n"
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
    "  --safe-area X,Y,W,H the screen's safe area in pixels from the bottom-left corner\n"
    "                      (try a phone's notch: --size 1080x2340 --safe-area 0,60,1080,2190)\n"
    "  --help              show this help\n";

bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0';
}

}  // namespace

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return (std::filesystem::path(xdg) / "crashcourse").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (std::filesystem::path(home) / ".local/share/crashcourse").string();
  return "crashcourse-data";
}

bool ParseCommandLine(const std::vector<std::string>& args, AppOptions& o, bool& wantsHelp,
                      std::string& error) {
  wantsHelp = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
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
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--promo-config") {
      if (!value(o.promoConfig)) return false;
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(v)) return false;
      if (!ParseNumber(v, s) || s < 0) {
        error = "--seconds needs a number of seconds, not '" + v + "'";
        return false;
      }
      o.seconds = s;
    } else if (a == "--size") {
      if (!value(v)) return false;
      int w = 0, h = 0;
      if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
        error = "--size needs WIDTHxHEIGHT, for example 1280x720";
        return false;
      }
      o.width = w;
      o.height = h;
    } else if (a == "--safe-area") {
      if (!value(v)) return false;
      float x = 0, y = 0, w = 0, h = 0;
      char tail = 0;
      if (std::sscanf(v.c_str(), "%f,%f,%f,%f%c", &x, &y, &w, &h, &tail) != 4 || x < 0 || y < 0 || w <= 0 || h <= 0) {
        error = "--safe-area needs X,Y,WIDTH,HEIGHT in pixels, for example 0,60,1080,2190";
        return false;
      }
      o.safeAreaSet = true;
      o.safeArea[0] = x, o.safeArea[1] = y, o.safeArea[2] = w, o.safeArea[3] = h;
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  return true;
}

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
    } else {
      words.push_back(args[i]);
    }
  }
  Log::SetConsole(false);  // store messages go to the command's own error output
  return RunPrefsCommand(words, dataDir, std::cout, std::cerr);
}

static int StartScene(const AppOptions& o) {
  if (o.scene.empty()) return 0;
  double n = 0;
  if (ParseNumber(o.scene, n)) return static_cast<int>(n);
  return SceneManager::IndexOfName(o.scene);
}

int RunApp(int argc, char** argv, const GameHooks& hooks) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "prefs") return RunPrefs({args.begin() + 1, args.end()});

  AppOptions options;
  bool wantsHelp = false;
  std::string error;
  if (!ParseCommandLine(args, options, wantsHelp, error)) {
    std::cerr << "crashcourse: " << error << "\n" << kUsage << hooks.extraHelp;
    return 2;
  }
  if (wantsHelp) {
    std::cout << kUsage << hooks.extraHelp;
    return 0;
  }

  if (options.dataDir.empty()) options.dataDir = DefaultDataDir();
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  if (ec) {
    std::cerr << "crashcourse: cannot create the data folder " << options.dataDir << ": "
              << ec.message() << "\n";
    return 1;
  }
  Application::SetPersistentDataPath(options.dataDir);
  Application::SetHeadless(options.headless);
  Log::OpenFile((std::filesystem::path(options.dataDir) / "crashcourse.log").string());
  PlayerPrefs::Open(options.dataDir);

  if (hooks.registerContent) hooks.registerContent();
  int exitCode = 0;
  {
    Engine engine;
    if (options.headless) {
      InstallHeadlessBackends();
    } else if (!InstallDesktopBackends(options)) {
      // The renderer has said why in one line, with the hint to use --headless.
      PlayerPrefs::Close();
      return 1;
    }
    if (options.safeAreaSet)
      Screen::SetSafeArea({options.safeArea[0], options.safeArea[1], options.safeArea[2], options.safeArea[3]});
    if (hooks.beforeFirstScene) hooks.beforeFirstScene(options);

    int first = StartScene(options);
    if (!SceneManager::IsRegistered(first)) {
      std::cerr << "crashcourse: no scene '" << options.scene << "'\n";
      PlayerPrefs::Close();
      return 2;
    }
    SceneManager::LoadScene(first);

    using clock = std::chrono::steady_clock;
    const int64_t headlessFrames =
        options.seconds >= 0 ? static_cast<int64_t>(options.seconds * 60.0 + 0.5) : -1;
    auto last = clock::now();
    for (int64_t frame = 0; !Application::QuitRequested(); ++frame) {
      if (options.headless) {
        if (headlessFrames >= 0 && frame >= headlessFrames) break;
        engine.Frame(1.0f / 60.0f);
      } else {
        if (options.seconds >= 0 && Time::unscaledTime() >= options.seconds) break;
        auto now = clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        engine.Frame(frame == 0 ? 1.0f / 60.0f : std::min(dt, 0.25f));
      }
    }
    exitCode = Application::ExitCode();
    FinishDesktopFrame(options);
  }
  PlayerPrefs::Close();
  Log::OpenFile("");
  return exitCode;
}

}  // namespace cc

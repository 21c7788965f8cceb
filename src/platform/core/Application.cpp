#include "platform/core/Application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

extern char** environ;

namespace cc::Application {
namespace {
std::string DefaultAssets() {
  if (const char* env = std::getenv("CRASHCOURSE_ASSETS"); env && *env) return env;
  return CC_DEFAULT_ASSETS_DIR;
}

constexpr RuntimePlatform kBuildPlatform =
#if defined(__APPLE__)
    RuntimePlatform::IPhonePlayer;
#else
    RuntimePlatform::Android;  // Android phones and the desktop build
#endif

struct State {
  RuntimePlatform platform = kBuildPlatform;
  std::string dataPath = ".";
  std::string assetsPath = DefaultAssets();
  bool headless = false;
  bool quit = false;
  int exitCode = 0;
  std::vector<std::string> opened;
  // Pause reasons: focus, minimised, background. Kept apart because their events interleave
  // (minimising also takes the focus; restoring brings it back in either order).
  bool unfocused = false, minimized = false, background = false;
  bool paused = false;
};
State& S() {
  static State s;
  return s;
}

}  // namespace

bool IsOpenableLink(std::string_view url) {
  auto startsWith = [&](const char* prefix) {
    size_t n = std::char_traits<char>::length(prefix);
    if (url.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  // No control characters or spaces: the link goes to the browser as one argument.
  for (unsigned char ch : url)
    if (ch < 0x21 || ch == 0x7f) return false;
  return true;
}

RuntimePlatform platform() { return S().platform; }
void SetPlatform(RuntimePlatform value) { S().platform = value; }

const char* PlatformName(RuntimePlatform value) {
  switch (value) {
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::Editor: return "Editor";
  }
  return "unknown";
}

const std::string& persistentDataPath() { return S().dataPath; }
void SetPersistentDataPath(const std::string& path) { S().dataPath = path; }
const std::string& assetsPath() { return S().assetsPath; }
void SetAssetsPath(const std::string& path) { S().assetsPath = path; }
bool IsHeadless() { return S().headless; }
void SetHeadless(bool headless) { S().headless = headless; }

bool OpenURL(const std::string& url) {
  if (!IsOpenableLink(url)) {
    Log::Error("Refused to open link that is not http or https: {}", Log::Escape(url));
    return false;
  }
  S().opened.push_back(url);
  Log::Info("open link: {}", Log::Escape(url));
  if (S().headless) return true;
  // xdg-open gets the link as a single argument: no shell ever sees it. It is started from
  // a short-lived middle child that exits once the launcher is spawned and is reaped here at
  // once; the launcher then belongs to init, which reaps it whenever it ends. So no link
  // leaves a zombie, and no SIGCHLD handler is needed (one could take the exit status of a
  // child that other code waits for).
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t middle = fork();
  if (middle == 0) {
    // Only the spawn and _exit here: the parent may have other threads, so nothing that
    // takes a lock they could have held at the fork.
    pid_t launcher = 0;
    int spawned = posix_spawnp(&launcher, "xdg-open", nullptr, nullptr,
                               const_cast<char* const*>(argv), environ);
    _exit(spawned == 0 ? 0 : 127);
  }
  int status = 0;
  pid_t waited = -1;
  if (middle > 0) {
    do {
      waited = waitpid(middle, &status, 0);
    } while (waited < 0 && errno == EINTR);
  }
  if (waited != middle || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Log::Error("Could not start the browser for {}", Log::Escape(url));
    return false;
  }
  return true;
}

const std::vector<std::string>& OpenedURLs() { return S().opened; }

void HandleAppEvent(AppEvent event) {
  State& s = S();
  switch (event) {
    case AppEvent::FocusLost: s.unfocused = true; break;
    case AppEvent::FocusGained: s.unfocused = false; break;
    case AppEvent::Minimized: s.minimized = true; break;
    case AppEvent::Restored: s.minimized = false; break;
    case AppEvent::EnteredBackground: s.background = true; break;
    case AppEvent::EnteredForeground: s.background = false; break;
  }
  const bool now = s.unfocused || s.minimized || s.background;
  if (now == s.paused) return;
  s.paused = now;
  Log::Info(now ? "application paused" : "application resumed");
  if (Engine::Exists()) Engine::Get().ApplicationPause(now);
}

bool IsPaused() { return S().paused; }

void Quit(int exitCode) {
  S().quit = true;
  S().exitCode = exitCode;
}
bool QuitRequested() { return S().quit; }
int ExitCode() { return S().exitCode; }
void ResetRunState() {
  S().platform = kBuildPlatform;
  S().quit = false;
  S().exitCode = 0;
  S().opened.clear();
  S().unfocused = S().minimized = S().background = S().paused = false;
}

}  // namespace cc::Application

#pragma once
// The running application: platform, data folder, outside links, quitting.
#include <string>
#include <string_view>
#include <vector>

namespace cc {

/// What the game runs on, for the few places where phones differ (ad unit ids, store links,
/// driving input) and for authoring tools.
enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, Editor };

}  // namespace cc

namespace cc::Application {

/// The platform the game's branches test. Android on the desktop build too: the desktop game
/// stands in for the phone build, so it takes the Android branches (it reads the Android ad
/// keys and links to the Android store).
RuntimePlatform platform();
/// Replaces the platform (tests of the iOS or editor branches; authoring tools).
void SetPlatform(RuntimePlatform value);
const char* PlatformName(RuntimePlatform value);

/// The folder for the store, the log, analytics and downloaded settings.
const std::string& persistentDataPath();
void SetPersistentDataPath(const std::string& path);

/// The folder of the game's data files (levels, settings); $CRASHCOURSE_ASSETS overrides it.
const std::string& assetsPath();
void SetAssetsPath(const std::string& path);

/// True when running without window, GPU or sound device.
bool IsHeadless();
void SetHeadless(bool headless);

/// The check OpenURL makes: an http or https link (scheme in any case) with something after
/// the scheme and no spaces or control characters.
bool IsOpenableLink(std::string_view url);
/// Opens an http or https link in the player's browser, without a shell. Anything else is
/// refused with an error line. Headless runs only log the link. Returns true if accepted.
bool OpenURL(const std::string& url);
/// The links opened so far in this run (for tests and the scripted player).
const std::vector<std::string>& OpenedURLs();

/// What the window or the phone says about the app being in front of the player.
enum class AppEvent {
  FocusLost,          ///< another window took the keyboard
  FocusGained,
  Minimized,          ///< the window was iconified or hidden
  Restored,
  EnteredBackground,  ///< a phone moved the app away from the screen
  EnteredForeground,
};
/// Feeds one event. The app counts as paused while any reason holds (no focus, minimised,
/// in the background); components hear OnApplicationPause(true) when it becomes paused and
/// OnApplicationPause(false) when the last reason goes, once per change, not per event.
void HandleAppEvent(AppEvent event);
/// True while the app is paused in that sense.
bool IsPaused();

/// Asks the main loop to stop after this frame.
void Quit(int exitCode = 0);
bool QuitRequested();
int ExitCode();
/// Forgets quit requests, opened links, pause reasons and a replaced platform (a new run in
/// the same process, as in tests).
void ResetRunState();

}  // namespace cc::Application

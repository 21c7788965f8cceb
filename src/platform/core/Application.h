#pragma once
// The running application: data folder, outside links, quitting.
#include <string>
#include <string_view>
#include <vector>

namespace cc::Application {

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

/// Asks the main loop to stop after this frame.
void Quit(int exitCode = 0);
bool QuitRequested();
int ExitCode();
/// Forgets quit requests and opened links (a new run in the same process, as in tests).
void ResetRunState();

}  // namespace cc::Application

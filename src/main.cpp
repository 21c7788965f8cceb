// Crash Course: the game's executable.
#include "content/GameContent.h"
#include "content/Tools.h"
#include "content/replay/ReplayContent.h"
#include "platform/app/App.h"

// Fills in the hooks that connect the game to the platform, then hands control to RunApp, whose
// result becomes the process exit code. The hooks have to be complete before that call.
int main(int argc, char** argv) {
  cc::GameHooks hooks;
  hooks.registerContent = content::RegisterGameContent;
  hooks.beforeFirstScene = content::BeforeFirstScene;
  hooks.commands.push_back({"tools", "<operation> ARGS...   (level and asset authoring; lists them)",
                            [](const std::vector<std::string>& args) { return content::RunToolsCommand(args); }});
  hooks.commands.push_back({"replays", "list|export N FILE|import FILE [--data-dir DIR]   (kept run tapes)",
                            [](const std::vector<std::string>& args) { return content::replay::RunReplaysCommand(args); }});
  // Unlike the two commands above, replay playback is offered as an option, paired with the
  // prepareRun hook set next.
  hooks.options.push_back(content::replay::ReplayOption());
  hooks.prepareRun = content::replay::PrepareReplayRun;
  return cc::RunApp(argc, argv, hooks);
}

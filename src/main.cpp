// Crash Course: the game's executable.
#include "content/GameContent.h"
#include "content/Tools.h"
#include "platform/app/App.h"

int main(int argc, char** argv) {
  cc::GameHooks hooks;
  hooks.registerContent = content::RegisterGameContent;
  hooks.beforeFirstScene = content::BeforeFirstScene;
  hooks.commands.push_back({"tools", "<operation> ARGS...   (level and asset authoring; lists them)",
                            [](const std::vector<std::string>& args) { return content::RunToolsCommand(args); }});
  return cc::RunApp(argc, argv, hooks);
}

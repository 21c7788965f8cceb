// Crash Course: the game's executable.
#include "content/GameContent.h"
#include "platform/app/App.h"

// Passes the game's content and first-scene hooks to the platform, which runs the application.
int main(int argc, char** argv) {
  cc::GameHooks hooks;
  hooks.registerContent = content::RegisterGameContent;
  hooks.beforeFirstScene = content::BeforeFirstScene;
  return cc::RunApp(argc, argv, hooks);
}

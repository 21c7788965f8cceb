// Career scenes 6..21: camera and sun, the level's stunt track, the HUD canvas with the
// spawner, and the level controller with the course from the level file.
#include <string>

#include "content/AutoPlayer.h"
#include "content/career/CareerAutopilot.h"
#include "content/hud/LevelRig.h"
#include "content/career/CareerContent.h"
#include "content/career/LevelData.h"
#include "content/career/TrackPieces.h"
#include "flow/LevelManager.h"
#include "flow/Tags.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/GameClips.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/UiFactory.h"

namespace content {

using namespace cc;

void RegisterCareerContent() {
  clips::RegisterGameClips();
  career::RegisterRingPrefab();
  career::RegisterLevelHudPrefab();
  hud::RegisterCarControls();
}

void BuildCareerLevelScene(int buildIndex) {
  const int levelNumber = buildIndex - 5;
  hud::BuildLevelCamera();
  std::optional<career::LevelData> level = career::LoadLevel(levelNumber);
  if (!level) {
    // A broken level file leaves a scene the player can leave, with the reason on screen.
    career::BuildGround(0);
    ui::Canvas* canvas = ui::CreateCanvas("LevelErrorCanvas");
    ui::Text* caption = ui::CreateText("Caption", &canvas->transform(),
                                       "Level " + std::to_string(levelNumber) + " could not be loaded",
                                       {1000, 100}, {0, 0}, 40);
    caption->alignment = ui::TextAnchor::MiddleCenter;
    return;
  }
  career::BuildTrack(*level);
  Resources::Instantiate(career::kLevelHudPrefab);
  hud::BuildGuidanceArrow();

  GameObject* holder = GameObject::Create("LevelManager");
  holder->tag = flow::tags::kLevelManager;
  auto* manager = holder->AddComponent<LevelManager>();
  manager->ring = flow::names::kRingPrefab;
  manager->ringPosition = level->RingPositions();
  manager->timeMode = level->timeMode;
  manager->leveltime = level->timeLimit;
  manager->mirrorpoints = level->mirror;
  manager->destructionMode_ = level->destruction;
  manager->destructionAmout = level->destructionAmount;
  manager->speedTrapMode_ = level->speedTrap;
  manager->speedtrap_Target = level->speedTrapTarget;

  if (AutoplayEnabled()) {
    GameObject* driver = GameObject::Create("Autopilot");
    driver->AddComponent<career::CareerAutopilot>()->SetCourse(*level);
  }
  Log::Info("career level {}: {} rings{}{}{}{}", levelNumber, level->rings.size(), level->timeMode ? ", timed" : "",
            level->destruction ? ", destruction" : "", level->speedTrap ? ", speed trap" : "",
            level->mirror ? ", mirrored" : "");
}

}  // namespace content

// Career scenes 6..21: camera and sun, the level's stunt track, the HUD canvas with the
// spawner, and the level controller with the course from the level file.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/AutoPlayer.h"
#include "content/career/CareerAutopilot.h"
#include "content/hud/LevelRig.h"
#include "content/career/CareerContent.h"
#include "content/career/LevelData.h"
#include "content/career/TrackPieces.h"
#include "flow/LevelManager.h"
#include "flow/Scenes.h"
#include "menus/SettingPanel.h"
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

std::vector<cc::SceneManager::Builder> CareerLevelSteps(int buildIndex) {
  // The steps share the level read in the first one; each load gets its own copy.
  auto level = std::make_shared<std::optional<career::LevelData>>();
  const int levelNumber = flow::CareerLevelOf(buildIndex);
  auto camera = [level, levelNumber](Scene&) {
    hud::BuildLevelCamera();
    // The stored shadow and reflection choices apply when the level starts.
    GameObject::Create("Change Shadows")->AddComponent<ChangeShadows>();
    *level = career::LoadLevel(levelNumber);
  };
  auto track = [level, levelNumber](Scene&) {
    if (*level) {
      career::BuildTrack(**level);
      return;
    }
    // A broken level file leaves a scene the player can leave, with the reason on screen.
    career::BuildGround(0);
    ui::Canvas* canvas = ui::CreateCanvas("LevelErrorCanvas");
    ui::Text* caption = ui::CreateText("Caption", &canvas->transform(),
                                       "Level " + std::to_string(levelNumber) + " could not be loaded",
                                       {1000, 100}, {0, 0}, 40);
    caption->alignment = ui::TextAnchor::MiddleCenter;
  };
  auto hud = [level](Scene&) {
    if (!*level) return;
    Resources::Instantiate(career::kLevelHudPrefab);
    hud::BuildGuidanceArrow();
  };
  auto controller = [level, levelNumber](Scene&) {
    if (!*level) return;
    const career::LevelData& data = **level;
    GameObject* holder = GameObject::Create("LevelManager");
    holder->tag = flow::tags::kLevelManager;
    auto* manager = holder->AddComponent<LevelManager>();
    manager->ring = flow::names::kRingPrefab;
    manager->ringPosition = data.RingPositions();
    manager->timeMode = data.timeMode;
    manager->leveltime = data.timeLimit;
    manager->mirrorpoints = data.mirror;
    manager->destructionMode_ = data.destruction;
    manager->destructionAmout = data.destructionAmount;
    manager->speedTrapMode_ = data.speedTrap;
    manager->speedtrap_Target = data.speedTrapTarget;

    if (AutoplayEnabled()) {
      GameObject* driver = GameObject::Create("Autopilot");
      driver->AddComponent<career::CareerAutopilot>()->SetCourse(data);
    }
    Log::Info("career level {}: {} rings{}{}{}{}", levelNumber, data.rings.size(), data.timeMode ? ", timed" : "",
              data.destruction ? ", destruction" : "", data.speedTrap ? ", speed trap" : "",
              data.mirror ? ", mirrored" : "");
  };
  return {camera, track, hud, controller};
}

void BuildCareerLevelScene(int buildIndex) {
  Scene* scene = SceneManager::GetActiveScene();
  for (auto& step : CareerLevelSteps(buildIndex)) step(*scene);
}

}  // namespace content

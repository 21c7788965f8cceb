#pragma once
// What the level controllers need of the player-car spawner on the level HUD canvas: where
// the car is created, which way it faces, and the source and clip of the level-won sound.
// The spawner itself (with the dashboard) belongs to the vehicle module and derives from
// this, so flow can write the spawn point without including the module above it.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

namespace flow {

class CarSpawner : public cc::Component {
 public:
  /// World position where the player's car is created; written by the level controller.
  cc::Vec3 spawnPoint{0, 0, 0};
  /// Direction the new car faces (a direction, not angles); written with `spawnPoint`.
  cc::Vec3 spawnRot{0, 0, 1};
  /// The HUD object's second source; the level-won clip plays on it.
  cc::Ref<cc::AudioSource> audio_;
  /// Played on `audio_` by the level controller when a level is won.
  std::shared_ptr<cc::AudioClip> levelComplete;
};

}  // namespace flow

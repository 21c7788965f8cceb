#include "flow/PickUp.h"

#include <string>

#include "flow/LevelManager.h"
#include "flow/Tags.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/GameClips.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"

void PickUp::Start() {
  // Ring 0 is the arrow's first target; the level controller tags each later ring in turn.
  if (gameObject().name == "0") gameObject().tag = flow::tags::kPickUp;
  // The ring's sound plays from a waiting one-shot object rather than a new one.
  cc::AudioSource::PrepareOneShots(2);
  if (cc::GameObject* holder = cc::GameObject::FindWithTag(flow::tags::kLevelManager))
    _LevelManager = holder->GetComponent<LevelManager>();
}

void PickUp::OnTriggerEnter(cc::Collider& other) {
  // Several colliders of one car can enter in the same physics step; once the first has
  // taken the ring it is gone and must not count again.
  if (!gameObject().activeInHierarchy()) return;
  if (!other.transform().root()->gameObject().CompareTag(flow::tags::kCar)) return;
  LevelManager* level = _LevelManager.Get();
  if (!level) {
    cc::Log::Error("PickUp '{}': no LevelManager in the scene", gameObject().name);
    return;
  }
  if (!level->destructionMode_ && gameObject().name != std::to_string(level->collectedRings)) return;

  // Ring 0 surrounds the car at the spawn point and is taken silently.
  if (gameObject().name != "0") {
    if (cc::Camera* camera = cc::Camera::main())
      cc::AudioSource::PlayClipAtPoint(cc::LoadClip(cc::clips::kRing), camera->transform().position());
  }
  level->collectedRings += 1;
  level->IsTaskComplete();
  level->NextRing();
  transform().root()->gameObject().SetActive(false);
}

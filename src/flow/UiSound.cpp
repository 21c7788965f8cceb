/*
 * Plays the click at the object tagged as main camera, or at cc::kVecZero when there is none;
 * without the clip it returns before looking for a camera.
 */
#include "flow/UiSound.h"

#include "flow/Tags.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/GameClips.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"

void PlayClick() {
  auto clip = cc::Resources::Load<cc::AudioClip>(cc::clips::kClick);
  if (!clip) return;
  cc::GameObject* camera = cc::GameObject::FindWithTag(flow::tags::kMainCamera);
  cc::Vec3 where = camera ? camera->transform().position() : cc::kVecZero;
  cc::AudioSource::PlayClipAtPoint(clip, where);
}

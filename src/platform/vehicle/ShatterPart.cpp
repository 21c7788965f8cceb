/*
 * Swaps a pane between whole and broken through a single flag, so repeated hits give one burst and
 * one sound, and restoring a whole pane does nothing.
 */
#include "platform/vehicle/ShatterPart.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace cc {

void ShatterPart::Awake() {
  if (!renderer) renderer = gameObject().GetComponent<Renderer>();
  // Must happen before the first break; afterwards the renderer may hold the broken material.
  if (!initialMat)
    if (Renderer* r = renderer.Get()) initialMat = r->sharedMaterial();
}

void ShatterPart::Shatter() {
  if (shattered) return;
  shattered = true;
  if (Renderer* r = renderer.Get()) {
    if (brokenMat) r->SetSharedMaterial(brokenMat);
    else r->SetEnabled(false);
  }
  if (ParticleSystem* p = shards.Get()) {
    const Transform& t = transform();
    p->transform().SetPositionAndRotation(t.position(), LookRotation(t.forward(), t.up()));
    p->Emit(shardCount);
  }
  if (AudioSource* s = shatterSnd.Get(); s && shatterClip) s->PlayOneShot(shatterClip);
}

void ShatterPart::Restore() {
  if (!shattered) return;
  shattered = false;
  if (Renderer* r = renderer.Get()) {
    // Takes the same branch as Shatter, so brokenMat must not be set or cleared while the pane is
    // broken; a hidden pane would otherwise stay hidden.
    if (brokenMat) r->SetSharedMaterial(initialMat);
    else r->SetEnabled(true);
  }
}

}  // namespace cc

#pragma once
// A pane of glass (or anything brittle) on a car. A hard enough hit shatters it: it
// switches to its broken material (cracked) or disappears, throws a burst of shards and
// plays the glass sound. Restoring it puts the whole pane back.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace cc {

class Material;

class ShatterPart : public Component {
 public:
  bool shattered = false;
  /// Hit strength above which the pane shatters.
  float breakForce = 8;
  /// The object the damage model measures the pane's dents against, so the body around it
  /// bends without opening seams.
  Ref<Transform> seamKeeper;
  /// What draws the pane.
  Ref<Renderer> renderer;
  /// The pane's look when whole (taken from the renderer when the car is built if unset).
  std::shared_ptr<Material> initialMat;
  /// The cracked look; without one a shattered pane is hidden.
  std::shared_ptr<Material> brokenMat;
  /// Shards thrown when it shatters, and their number.
  Ref<ParticleSystem> shards;
  int shardCount = 40;
  /// Sound of breaking glass, played on `shatterSnd`.
  Ref<AudioSource> shatterSnd;
  std::shared_ptr<AudioClip> shatterClip;

  /// Breaks the pane (nothing when already broken).
  void Shatter();
  /// Makes it whole again.
  void Restore();

  void Awake() override;
};

}  // namespace cc

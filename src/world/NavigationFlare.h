#pragma once
// A light running along two rows of track markers: one pair at a time takes the highlight
// material, from the first pair to the last and round again.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

class NavigationFlare : public cc::Component {
 public:
  /// The two rows, paired by index; `navRow2` must be as long as `navRow`.
  std::vector<cc::Ref<cc::MeshRenderer>> navRow, navRow2;
  /// Seconds of game time each pair stays lit.
  float transitionDelay = 0.1f;
  /// The light runs while this holds; false when it is created, it never starts.
  bool flareActive = true;
  std::shared_ptr<cc::Material> transitionMat;

  void Start() override;

  /// Index of the pair lit now, or -1.
  int LitPair() const { return lit; }

 private:
  cc::Sequence RunFlare();
  int lit = -1;
};

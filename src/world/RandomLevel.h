#pragma once
// Shakes up a group of obstacles at play time: each collider on this object and below it
// either goes (one chance in nine) or becomes a box that falls a little after it is hit,
// differently on every run.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class RandomLevel : public cc::Component {
 public:
  /// Turns an obstacle into a delayed falling box; the scene supplies it with the hazard it
  /// uses. Without it the kept obstacles stay as they are.
  std::function<void(cc::GameObject&)> makeFallingBox;

  void Start() override;

  /// Obstacles removed and turned into falling boxes by the last shake-up.
  int removed() const { return removedCount; }
  int falling() const { return fallingCount; }

 private:
  int removedCount = 0;
  int fallingCount = 0;
};

#pragma once
// A small animation-state holder: named integer parameters that a panel's transition
// reads each frame (the level selection's page "State"). It plays no clips itself.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"

namespace cc {

class Animator : public Component {
 public:
  /// Sets parameter `name` (created on first use).
  void SetInteger(const std::string& name, int value);
  /// The parameter's value; 0 for a name never set.
  int GetInteger(const std::string& name) const;

 private:
  std::vector<std::pair<std::string, int>> integers;
};

}  // namespace cc

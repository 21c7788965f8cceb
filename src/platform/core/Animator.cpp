/*
 * Keeps named integers in a list searched from the front; setting a known name overwrites its
 * value, so names stay unique.
 */
#include "platform/core/Animator.h"

namespace cc {

void Animator::SetInteger(const std::string& name, int value) {
  for (auto& [key, current] : integers)
    if (key == name) {
      current = value;
      return;
    }
  integers.emplace_back(name, value);
}

int Animator::GetInteger(const std::string& name) const {
  for (const auto& [key, value] : integers)
    if (key == name) return value;
  return 0;
}

}  // namespace cc

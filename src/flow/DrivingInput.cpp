/*
 * Counts calls against a list of thresholds and stays on the last one.
 */
#include "flow/DrivingInput.h"

#include <algorithm>

namespace flow {

bool DrivingInput::CanShowInterstitial() {
  adsCount += 1;
  if (adsCounter.empty()) return false;  // no thresholds: never
  // adsIndex is public, so it is clamped before use.
  const size_t index = static_cast<size_t>(std::clamp(adsIndex, 0, static_cast<int>(adsCounter.size()) - 1));
  if (adsCount < adsCounter[index]) return false;
  adsIndex = std::min(adsIndex + 1, static_cast<int>(adsCounter.size()) - 1);
  adsCount = 0;
  return true;
}

}  // namespace flow

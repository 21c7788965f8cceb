/*
 * Runs the achievement ladder from values kept in the store: the tier number, a done flag per row,
 * the skip flag and the gem count. The screen's row objects only display that state. A skip sets
 * its row's flag and then goes through IsTierCompleteAfterAction, which counts the flags, may open
 * the next tier and pay its bonus, and refreshes the menu button. The pause panel reads the same
 * catalogue and tier number through a separate service that writes nothing.
 */
#include "achievements/AchievementManager.h"

#include <array>
#include <string>

#include "achievements/AchievementData.h"
#include "flow/AccessPoints.h"
#include "flow/Keys.h"
#include "flow/UiSound.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using Achievement = AchievementManager::Achievement;

// The ladder, tier by tier (entry 3t + r is row r of tier t). Texts are shown exactly as
// written here, trailing spaces included.
const std::array<Achievement, AchievementManager::kAchievementCount>& Catalogue() {
  // Tier 2, row 1 is entry 3 * 2 + 1 = 7, the 250m drift. Tasks that share a key share its
  // progress: 15 repairs meet both entry 5 and entry 11. Keep the count equal to
  // kAchievementCount, since a shorter list still compiles and leaves empty entries whose target
  // of 0 counts as reached.
  static const std::array<Achievement, AchievementManager::kAchievementCount> table{{
      {"Share Game To Get 2000 Coins ", 2000, 1, "Share"},
      {"Like Our Facebook To Get 3000 coins", 3000, 1, "LikeFacebook"},
      {"Play Stunt Mode ", 2000, 1, "StuntMode"},
      {"Rate The Game To Get 3000 Coins ", 3000, 1, "RateGame"},
      {"Complete Level 1 ", 2000, 1, "Levels"},
      {"Repair Your Car 5 Times", 2000, 5, "CarRepaired"},
      {"Score 150 By Drifting In Single Run", 2000, 150, "SingleDrift"},
      {"Cover 250m By Drifting In Single Run", 2000, 250, "SingleDriftDistance"},
      {"Purchase Any 1 Vehicle ", 2000, 1, "VehiclePurchase"},
      {"Restart Level 5 Times", 2000, 5, "LevelRestarted"},
      {"Score 1000 By Drifting", 2000, 1000, "TotalDrift"},
      {"Repair Your Car 15 Times", 2000, 15, "CarRepaired"},
      {"Cover Distance 1000m By Drifting", 2000, 1000, "DriftDistance"},
      {"Cover 1000m During AirTime", 2000, 1000, "JumpDistance"},
      {"Score 2000 By Drifting", 3000, 2000, "TotalDrift"},
      {"Score 200 By Drifting In Single Run ", 3000, 200, "SingleDrift"},
      {"Cover 1500m By Drifting", 3000, 1500, "DriftDistance"},
      {"Cover 300m By Drifting In Single Run", 3000, 300, "SingleDriftDistance"},
      {"Cover 1500m During AirTime", 3000, 1500, "JumpDistance"},
      {"Cover 150m In Single AirTime ", 4000, 150, "SingleJumpDistance"},
      {"Repair Your Car 30 Times", 2000, 30, "CarRepaired"},
      {"Cover 350m By Drifting In Single Run", 4000, 350, "SingleDriftDistance"},
      {"Cover 2000m During AirTime", 4000, 2000, "JumpDistance"},
      {"Cover 100m In Single AirTime ", 3000, 100, "SingleJumpDistance"},
      {"Score 3000 By Drifting", 4000, 3000, "TotalDrift"},
      {"Score 250 By Drifting In single Run ", 4000, 250, "SingleDrift"},
      {"Cover 2000m By Drifting", 4000, 2000, "DriftDistance"},
      {"Repair Your Car 50 Times", 3000, 50, "CarRepaired"},
      {"Restart Level 25 Times", 3000, 25, "LevelRestarted"},
      {"Play Stunt Mode 50 Times", 3000, 50, "StuntMode"},
      {"Repair Your Car 70 Times", 4000, 70, "CarRepaired"},
      {"Restart Level 100 Times", 4000, 100, "LevelRestarted"},
      {"Play Stunt Mode 100 Times", 4000, 100, "StuntMode"},
  }};
  return table;
}

// Uses the same key, target and reward as entry 10, so it follows the TotalDrift progress.
const Achievement kFallback{"Score 1000 By Driftting", 2000, 1000, "TotalDrift"};

class PauseRows final : public flow::AchievementService {
 public:
  // Done here means the target is reached, whether or not the reward was collected; the done flags
  // are not consulted.
  flow::AchievementRowView PauseRow(int row) const override {
    const Achievement entry =
        AchievementManager::AchievementsData(row + AchievementManager::kRowsPerTier * flow::keys::TierNo.Get());
    return {entry.statement_, AchievementManager::Progress(entry) >= static_cast<float>(entry.achievementValue)};
  }
};

}  // namespace

Achievement AchievementManager::AchievementsData(int index) {
  if (index < 0 || index >= kAchievementCount) return kFallback;
  return Catalogue()[static_cast<size_t>(index)];
}

float AchievementManager::Progress(const Achievement& entry) { return cc::PlayerPrefs::GetFloat(entry.playerPref_, 0); }

// Cash and AchievementStatus come last because the steps before them can change the gems, tier and
// flags they read.
void AchievementManager::Start() {
  if (pausePanel) return;
  IsTierComplete();
  if (Ppref_ReSetter) cc::PlayerPrefs::DeleteAll();
  Cash();
  AchievementStatus();
}

void AchievementManager::Cash() {
  if (pausePanel) return;
  if (coinsText) coinsText->text = std::to_string(flow::keys::Coins.Get());
  if (gemText) gemText->text = std::to_string(flow::keys::Gems.Get());
}

// Rows are found by child name, "0" to "2". The result is null when the child or its component is
// absent, so callers test it.
AchievementData* AchievementManager::Row(int row) const {
  cc::Transform* child = transform().Find(std::to_string(row));
  return child ? child->gameObject().GetComponent<AchievementData>() : nullptr;
}

void AchievementManager::IsTierComplete() {
  int done = 0;
  for (int row = 0; row < kRowsPerTier; ++row) {
    if (flow::keys::Achievement.Get(row) != 1) continue;
    if (AchievementData* data = Row(row)) data->ShowDone();
    // Counted from the stored flag even when the row object is missing, so completion doesn't
    // depend on what the scene holds.
    ++done;
  }
  if (done == kRowsPerTier) TierComplete();
}

// The status refresh runs after the tier check because that check may have moved on to new
// entries.
void AchievementManager::IsTierCompleteAfterAction() {
  playerAction = true;
  IsTierComplete();
  playerAction = false;
  AchievementStatus();
}

void AchievementManager::TierComplete() {
  const int tier = flow::keys::TierNo.Get();
  if (tier >= kLastTier) {
    // The last tier stays on show with its three ticks. Its bonus follows the same rule as
    // every other tier's, once: on the collect or skip that completes it.
    if (!playerAction) return;
  } else {
    // The tier moves first, since InitValues below fills each row from the current tier.
    flow::keys::TierNo.Set(tier + 1);
    for (int row = 0; row < kRowsPerTier; ++row) {
      if (flow::keys::Achievement.Get(row) != 1) continue;
      // Without this reset the next check would find three done rows again and advance another
      // tier.
      flow::keys::Achievement.Set(row, 0);
      if (AchievementData* data = Row(row)) {
        if (data->collectBtn) data->collectBtn->gameObject().SetActive(true);
        if (data->completeImage) data->completeImage->gameObject().SetActive(false);
        if (data->skipBtn) data->skipBtn->gameObject().SetActive(true);
        data->InitValues();
      }
    }
  }
  // One skip anywhere in the tier forfeits its bonus; the flag is then cleared so that the next
  // tier starts afresh.
  if (flow::keys::Skip.Get() == 0) {
    if (gemPopUP) gemPopUP->SetActive(true);
    flow::keys::Gems.Add(kTierBonusGems);
    Cash();
  } else {
    flow::keys::Skip.Set(0);
  }
}

void AchievementManager::SkipPopUP(bool on) {
  PlayClick();
  if (!skipPopUP) return;
  skipPopUP->SetActive(on);
  if (on && skipPopUP->transform().childCount() > 3) {
    cc::GameObject& confirm = skipPopUP->transform().GetChild(3)->gameObject();
    if (auto* button = confirm.GetComponent<cc::ui::Button>()) button->interactable = flow::keys::Gems.Get() >= kSkipGems;
  }
}

void AchievementManager::skipButton() {
  PlayClick();
  cc::Log::Info("Skip");
  // Checked again here because the confirm button's state is only worked out when the popup opens.
  if (flow::keys::Gems.Get() < kSkipGems) return;
  flow::keys::Achievement.Set(objectName_, 1);
  flow::keys::Gems.Add(-kSkipGems);
  // Must be set before the tier check below, or a tier finished by a skip would still be paid its
  // bonus.
  flow::keys::Skip.Set(1);
  Cash();
  // Comes before the tier check, which may reuse this row for the next tier; ticking it afterwards
  // would mark the new task done.
  if (AchievementData* data = Row(objectName_)) data->ShowDone();
  IsTierCompleteAfterAction();
  if (skipPopUP) skipPopUP->SetActive(false);
}

void AchievementManager::GempPopUPBtn_() {
  PlayClick();
  if (gemPopUP) gemPopUP->SetActive(false);
}

void AchievementManager::AchievementStatus() {
  // The rows of the tier on show: a row keeps its flag per tier, so the entries compared
  // with the flags are the current tier's, not the first tier's.
  const int first = kRowsPerTier * flow::keys::TierNo.Get();
  bool collectable = false;
  for (int row = 0; row < kRowsPerTier; ++row) {
    const Achievement entry = AchievementsData(first + row);
    if (Progress(entry) >= static_cast<float>(entry.achievementValue) && flow::keys::Achievement.Get(row) != 1)
      collectable = true;
  }
  Status(collectable);
}

void AchievementManager::Status(bool on) {
  cc::ui::Button* button = achievementStatus.Get();
  if (on) cc::Log::Info("Function called");
  if (!button || on == statusGrown) return;
  // The button grows once while something waits to be collected, and goes back to its own
  // size after: asking again never grows it further.
  cc::Transform& t = button->transform();
  // Saved only on the change from normal to grown. With a growth of 2, a scale of 1 becomes 2 and
  // later returns to 1.
  if (on) statusScale = t.localScale();
  t.SetLocalScale(on ? statusScale * statusGrowth : statusScale);
  statusGrown = on;
}

void AchievementManager::TestFunction() { cc::Log::Info("Function Is Called"); }

void RegisterAchievementService() {
  // Static because the service is registered by pointer and has to outlive this call.
  static PauseRows rows;
  flow::Access<flow::AchievementService>::Set(&rows);
}

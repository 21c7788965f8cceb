/*
 * Shows one task of the current tier and pays out its reward. InitValues looks the entry up by
 * saved tier and row number, then chooses between collect, skip and tick from the saved done flag
 * and the task's progress. Collecting saves the flag and the coins, then lets the manager count
 * the tier, which may call InitValues again for the next one. Pause panel rows take a separate
 * path that only fills the statement and tick.
 */
#include "achievements/AchievementData.h"

#include <charconv>
#include <string>

#include "flow/Keys.h"
#include "flow/Tags.h"
#include "platform/core/GameObject.h"

namespace {
void Show(const cc::Component* widget, bool on) {
  if (widget) widget->gameObject().SetActive(on);
}
}  // namespace

int AchievementData::RowNumber() const {
  // The whole name must be a number: "2" gives 2, while "2a" or an empty name gives -1.
  const std::string& name = gameObject().name;
  int row = -1;
  auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), row);
  return error == std::errc() && end == name.data() + name.size() ? row : -1;
}

void AchievementData::OnEnable() {
  AchievementManager_ = gameObject().GetComponentInParent<AchievementManager>();
  if (AchievementManager_) AchievementManager_->Cash();
  if (pausePanel) {
    InitPausePanelAchievement();
    return;
  }
  skipAmount = AchievementManager::kSkipGems;
  InitValues();
  achievementComplete = false;
}

void AchievementData::Update() {
  if (!achievementComplete) return;
  // Cleared before collecting, so one request pays once.
  achievementComplete = false;
  collectbtn_();
}

void AchievementData::InitValues() {
  const int row = RowNumber();
  Show(collectBtn.Get(), false);
  achievementData = AchievementManager::AchievementsData(row + AchievementManager::kRowsPerTier * flow::keys::TierNo.Get());
  if (Title) Title->text = achievementData.statement_;
  if (Reward) Reward->text = std::to_string(achievementData.reward_) + " $";
  // The done flag is kept per row, not per tier; TierComplete clears it before a row shows its
  // next task.
  if (flow::keys::Achievement.Get(row) == 1) {
    ShowDone();
    return;
  }
  const bool reached = AchievementManager::Progress(achievementData) >= static_cast<float>(achievementData.achievementValue);
  Show(completeImage.Get(), false);
  Show(collectBtn.Get(), reached);
  Show(skipBtn.Get(), !reached);
  if (skipBtn) skipBtn->interactable = true;
}

void AchievementData::InitPausePanelAchievement() {
  achievementData = AchievementManager::AchievementsData(RowNumber() + AchievementManager::kRowsPerTier * flow::keys::TierNo.Get());
  if (Title) Title->text = achievementData.statement_;
  Show(completeImage.Get(),
       AchievementManager::Progress(achievementData) >= static_cast<float>(achievementData.achievementValue));
}

void AchievementData::ShowDone() {
  Show(collectBtn.Get(), false);
  Show(completeImage.Get(), true);
  Show(skipBtn.Get(), false);
}

void AchievementData::collectbtn_() {
  const int row = RowNumber();
  flow::keys::Achievement.Set(row, 1);
  flow::keys::Coins.Add(achievementData.reward_);
  if (AchievementManager_) AchievementManager_->Cash();
  Show(collectBtn.Get(), false);
  Show(completeImage.Get(), true);
  if (cc::GameObject* menu = cc::GameObject::Find(flow::names::kMainMenuObject))
    menu->SendMessage(flow::messages::kUpdateCoins);
  AchievementManager* manager = AchievementManager_.Get();
  if (cc::GameObject* holder = cc::GameObject::Find(flow::names::kAchievementManager))
    if (auto* found = holder->GetComponent<AchievementManager>()) manager = found;
  // Comes last because it counts the flag set above and may refill this row for the next tier;
  // hiding the button after that would undo the new state.
  if (manager) manager->IsTierCompleteAfterAction();
}

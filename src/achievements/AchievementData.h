#pragma once
// One row of the achievement screen: the task's statement and reward, and its skip and
// collect buttons or its tick. The row's number is its object's name ("0", "1" or "2").
#include "achievements/AchievementManager.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class AchievementData : public cc::Component {
 public:
  cc::Ref<cc::ui::Text> Title, Reward;
  cc::Ref<cc::ui::Button> skipBtn, collectBtn;
  /// The tick shown once the row is done.
  cc::Ref<cc::ui::Image> completeImage;
  int skipAmount = 0;
  /// When set, the row collects itself on the next frame.
  bool achievementComplete = false;
  /// The row belongs to a level's pause panel (read-only).
  bool pausePanel = false;
  cc::Ref<AchievementManager> AchievementManager_;
  AchievementManager::Achievement achievementData;

  void OnEnable() override;
  void Update() override;

  /// The row number parsed from the object's name (-1 when it is not a number).
  int RowNumber() const;
  /// Shows the current tier's entry for this row and its state.
  void InitValues();
  void InitPausePanelAchievement();
  /// The collect button.
  void collectbtn_();
  /// Done: collect and skip hidden, tick shown.
  void ShowDone();
};

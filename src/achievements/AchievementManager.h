#pragma once
// The achievement ladder: 33 tasks shown three at a time. The three on show form a tier;
// once all three are collected (or skipped) the next tier opens and, unless anything in it
// was skipped, 6 gems are paid. Each task watches one progress value in the store and pays
// coins when its row's collect button is pressed. The screen is a panel of the main menu
// with this manager on "Achievement Manager" and its rows "0", "1", "2" as children; the
// level's pause panel reads the same rows through flow::AchievementService.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class AchievementData;

class AchievementManager : public cc::Component {
 public:
  /// One task of the ladder.
  struct Achievement {
    std::string statement_;   ///< the row's text, exactly as shown
    int reward_ = 0;          ///< coins paid on collection
    int achievementValue = 0; ///< the target
    std::string playerPref_;  ///< the float progress key
  };

  /// Number of tasks, tiers and rows of a tier; the bonus for a tier and the price of a skip.
  static constexpr int kAchievementCount = 33;
  static constexpr int kTierCount = 11;
  static constexpr int kRowsPerTier = 3;
  static constexpr int kLastTier = kTierCount - 1;
  static constexpr int kTierBonusGems = 6;
  static constexpr int kSkipGems = 3;

  /// Development switch: clears the whole store when the manager starts.
  bool Ppref_ReSetter = false;
  /// The copy in a level's pause panel: does nothing when it starts, never writes currencies.
  bool pausePanel = false;
  cc::Ref<cc::ui::Text> coinsText, gemText;
  /// The main menu's achievements button, grown by Status() to `statusGrowth` times its size.
  cc::Ref<cc::ui::Button> achievementStatus;
  float statusGrowth = 2;
  /// The skip confirmation popup (child 3 is its confirm button) and the tier bonus popup.
  cc::Ref<cc::GameObject> skipPopUP, gemPopUP;
  /// Row chosen for skipping.
  int objectName_ = 0;

  /// The catalogue entry `index` (any index outside 0..32 gives the fallback entry).
  static Achievement AchievementsData(int index);
  static Achievement Achieve_Data(int index) { return AchievementsData(index); }
  /// Progress of `entry` read from the store (0 when absent).
  static float Progress(const Achievement& entry);

  void Start() override;

  /// Writes the currency read-outs (not for the pause panel's copy).
  void Cash();
  /// Marks the collected rows; completes the tier when all three are done.
  void IsTierComplete();
  /// IsTierComplete after the player collected or skipped a row (the row's own call).
  void IsTierCompleteAfterAction();
  /// Advances the tier and pays the bonus.
  void TierComplete();
  void SkipObject(int row) { objectName_ = row; }
  /// Shows or hides the skip popup; its confirm button is usable only with 3 gems or more.
  void SkipPopUP(bool on);
  /// Confirms the skip of row `objectName_`.
  void skipButton();
  void GempPopUPBtn_();
  /// Grows the main menu's achievements button while a row of the current tier can be
  /// collected (at the menu's start, and after each collect or skip); back to its size otherwise.
  void AchievementStatus();
  /// on: the button at `statusGrowth` times its own size (once, however often asked); off:
  /// its own size.
  void Status(bool on);
  void TestFunction();

  /// Row `row` (0, 1, 2) of this screen, or null.
  AchievementData* Row(int row) const;

 private:
  // Set while a collect or a skip runs: the last tier pays its bonus on that action only,
  // not again at every later check that finds it complete.
  bool playerAction = false;
  bool statusGrown = false;
  cc::Vec3 statusScale{1, 1, 1};
};

/// Registers the pause panel's read-only view of the rows (flow::AchievementService).
void RegisterAchievementService();

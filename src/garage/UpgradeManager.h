#pragma once
// The customise screen of the garage: it keeps the data of the car shown on the stage,
// paints the car's body from the colour picker, resets the paint to stock and fits front
// bumpers. The committed paint is also stored per car, so the player's colour survives a
// restart.
#include <memory>

#include "garage/CarUpgradeData.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"

class UpgradeManager : public cc::Component {
 public:
  enum class Upgradetypes { frontBumpers = 0, RearBumpers = 1, leftSidePanel = 2, rightSidepanel = 3 };

  cc::Ref<cc::ui::Button> leftButton, rightButton;
  cc::Ref<cc::ui::ColorPicker> colorPicker;
  std::shared_ptr<CarUpgradeData> upgradeData;
  Upgradetypes upgradeType = Upgradetypes::frontBumpers;

  /// The single instance (the first one created keeps the role).
  static inline cc::Ref<UpgradeManager> instance;

  void Awake() override;
  void OnDestroy() override;

  /// The garage shows another car: its committed paint goes into the picker (nothing is
  /// repainted).
  void SetColorUpgrade(std::shared_ptr<CarUpgradeData> data);
  /// Paints the body with the picker's colour and commits it.
  void SetColor();
  /// Commits the picker's colour as the car's current paint.
  void ApplyColor();
  /// Leaving the paint tools: the body shows the committed paint again.
  void BackButton();
  /// Back to the stock paint, committed.
  void ResetColor();
  /// Mounts front bumper variant `index` under the shown car's bumper parent.
  void SelectFrontBumper(int index);
  void PreviousUpgrade() {}
  void NextUpgrade() {}
  void SelectUpgrade() {}

 private:
  cc::Color PickerColor() const;
  void Paint(const cc::Color& color);
  void Commit(const cc::Color& color);
};

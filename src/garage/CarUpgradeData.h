#pragma once
// A car's customisation data: the variants of its eight part families, its body material
// and paint, and which variants are stock and which are fitted. One per car, a data asset
// (assets/data/upgrades/<car>.json) shared by everything that shows that car.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"

struct CarUpgradeData {
  /// One variant of a part family: the template it is built from and where it sits.
  struct CustomizablePart {
    std::string customPart;  ///< object template name
    cc::Vec3 position{0, 0, 0};
    cc::Quat rotation{1, 0, 0, 0};
    cc::Vec3 localScale{1, 1, 1};
  };
  struct DefaultUpgradetLoader {
    int defaultWheelsIndex = 0, defaultTyresIndex = 0, defaultFrontBumpersIndex = 0, defaultRearBumbersIndex = 0,
        defaultLeftBumpersIndex = 0, defaultRightBumpersIndex = 0, defaultSpoilersIndex = 0,
        defaultMufflerTipsIndex = 0, defaultBodyTexturesIndex = 0, defaultBodyColorIndex = 0;
  };
  struct CurrentUpgradetLoader {
    int wheelsIndex = 0, tyresIndex = 0, frontBumpersIndex = 0, rearBumbersIndex = 0, leftBumpersIndex = 0,
        rightBumpersIndex = 0, spoilersIndex = 0, mufflerTipsIndex = 0, bodyColorsIndex = 0, bodyTexturesIndex = 0;
  };

  std::string playerName;
  std::vector<CustomizablePart> wheels, tyres, frontBumpers, rearBumbers, leftBumpers, rightBumpers, spoilers,
      mufflerTips;
  /// The car's shared body material, and the asset name it was found under.
  std::shared_ptr<cc::Material> bodyMaterial;
  std::string bodyMaterialName;
  /// True: the paint is the material's "_SpecColor"; false: its "_Color".
  bool isSpecular = false;
  /// Element 0 is the stock paint, element 1 the current paint.
  std::vector<cc::Color> bodyColors{cc::Color::White(), cc::Color::White()};
  std::vector<std::string> bodyTextures;
  cc::Ref<cc::GameObject> leftPanelsparent, rightPanelsparent, frontBumpersparent, rearBumpersparent;
  DefaultUpgradetLoader stockUpgradeLoader;
  CurrentUpgradetLoader currentUpgradeLoader;

  /// Garage index of the car (the store key of its committed paint); -1 for none.
  int carIndex = -1;

  /// Name of the colour property that carries the paint.
  const char* PaintProperty() const { return isSpecular ? "_SpecColor" : "_Color"; }
};

/// The data asset name of car `carName`'s record ("upgrades/<carName>").
std::string CarUpgradeDataName(const std::string& carName);
/// The data of car `carName` through Resources::LoadData: read once, then shared. Fields
/// that are missing keep their defaults. Null (with an error line) when the car has no
/// file; a broken file logs its error and gives the defaults, as every data asset does.
std::shared_ptr<CarUpgradeData> LoadCarUpgradeData(const std::string& carName);
/// Writes car `carName`'s record back to its data file (authoring). False, with an error
/// line, when it cannot be written.
[[nodiscard]] bool SaveCarUpgradeData(const std::string& carName, const CarUpgradeData& data);

/// The committed paint of car `carIndex` from the store, if the player chose one.
std::optional<cc::Color> StoredCarColor(int carIndex);
/// Commits `color` as car `carIndex`'s paint in the store.
void StoreCarColor(int carIndex, const cc::Color& color);
/// "RRGGBBAA" and back.
std::string ColorToHex(const cc::Color& color);
std::optional<cc::Color> ColorFromHex(const std::string& hex);

#pragma once
// A car's customisation data: the variants of its eight part families, its body material
// and paint, and which variants are stock and which are fitted. One per car, loaded from
// assets/garage/<car>.json and shared by everything that shows that car.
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
  /// The car's shared body material.
  std::shared_ptr<cc::Material> bodyMaterial;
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

/// Reads a car's data from JSON text. Fields that are missing keep their defaults; null
/// (with an error line naming `source`) when the text is not a JSON object.
std::shared_ptr<CarUpgradeData> ParseCarUpgradeData(const std::string& json, const std::string& source);
/// The data of car `carName`: loaded once from `<assets>/garage/<carName>.json` and then
/// shared as the asset "Upgrades/<carName>". Null (with an error line) when it is missing.
std::shared_ptr<CarUpgradeData> LoadCarUpgradeData(const std::string& carName);

/// The committed paint of car `carIndex` from the store, if the player chose one.
std::optional<cc::Color> StoredCarColor(int carIndex);
/// Commits `color` as car `carIndex`'s paint in the store.
void StoreCarColor(int carIndex, const cc::Color& color);
/// "RRGGBBAA" and back.
std::string ColorToHex(const cc::Color& color);
std::optional<cc::Color> ColorFromHex(const std::string& hex);

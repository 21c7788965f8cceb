#include "content/menus/GarageTools.h"

#include <cmath>
#include <memory>
#include <optional>
#include <ostream>

#include "content/Tools.h"
#include "content/cars/ExtraCars.h"
#include "garage/CarUpgradeData.h"
#include "garage/SetUpgradeData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"

namespace content::menu {

using namespace cc;

namespace {

// Where each bumper sits on a car: lifted from the bumper line, reaching past the nose, and
// spanning a share of the body's width (the templates are one metre wide).
struct BumperFit {
  const char* part;
  float lift;
  float reach;
  float widthShare;
};
constexpr BumperFit kBumperFits[] = {
    {"Bumpers/Bar", 0.0f, 0.06f, 0.92f},
    {"Bumpers/BullBar", 0.08f, 0.14f, 0.85f},
    {"Bumpers/Splitter", -0.14f, 0.10f, 0.98f},
};

// The bumper line drops as the wheels grow: the body rides on them, the bumpers stay low.
float BumperLine(const CarSpec& car) { return 0.19f - 0.3f * car.wheelRadius; }

// Millimetres are as fine as a placement is authored; the files stay readable.
float Millimetres(float v) { return std::round(v * 1000.0f) / 1000.0f; }

bool SameFrontBumpers(const CarUpgradeData& a, const CarUpgradeData& b) {
  if (a.frontBumpers.size() != b.frontBumpers.size()) return false;
  for (size_t i = 0; i < a.frontBumpers.size(); ++i) {
    const auto& x = a.frontBumpers[i];
    const auto& y = b.frontBumpers[i];
    const float turn = std::abs(glm::dot(x.rotation, y.rotation));
    // Within a millimetre and a half is the same place: the files round to millimetres.
    if (x.customPart != y.customPart || Distance(x.position, y.position) > 1.5e-3f ||
        Distance(x.localScale, y.localScale) > 1.5e-3f || turn < 0.99999f)
      return false;
  }
  return true;
}

}  // namespace

void RecordFrontBumpers(const CarSpec& car, CarUpgradeData& data) {
  GameObject* rig = GameObject::Create(std::string(car.name) + " Rig");
  GameObject* parent = GameObject::Create("FrontBumpers", &rig->transform());
  for (const BumperFit& fit : kBumperFits) {
    GameObject* variant = GameObject::Create(fit.part, &parent->transform());
    variant->transform().SetLocalPosition(
        Vec3(0, Millimetres(BumperLine(car) + fit.lift), Millimetres(car.length * 0.5f + fit.reach)));
  }
  // The parent's last child marks the mount point and is not a variant.
  GameObject::Create("FrontBumpers Mount", &parent->transform());

  auto recorded = std::make_shared<CarUpgradeData>(data);
  auto* tool = rig->AddComponent<SetUpgradeData>();
  tool->upgradeData = recorded;
  tool->frontBumpersparent = parent;
  tool->SetUpgradesPartsPosition();
  // The placements are what the rig records; which template each one is and its size are
  // the fit's, so the file stays one a car can be built from.
  for (size_t i = 0; i < recorded->frontBumpers.size(); ++i) {
    auto& part = recorded->frontBumpers[i];
    part.customPart = kBumperFits[i].part;
    part.localScale = Vec3(Millimetres(car.width * kBumperFits[i].widthShare), 1, 1);
  }
  data.frontBumpers = recorded->frontBumpers;
  DestroyImmediate(rig);
}

int SetUpgradeDataTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  bool check = false;
  std::vector<const CarSpec*> cars;
  for (const std::string& arg : args) {
    if (arg == "--check") {
      check = true;
    } else if (!arg.empty() && arg[0] == '-') {
      err << "set-upgrade-data: unknown option " << arg << "\n";
      return 2;
    } else if (int index = GarageIndexOf(arg); index >= 0) {
      cars.push_back(&GarageCars()[static_cast<size_t>(index)]);
    } else {
      err << "set-upgrade-data: no garage car '" << arg << "'\n";
      return 2;
    }
  }
  if (cars.empty())
    for (const CarSpec& car : GarageCars()) cars.push_back(&car);

  // The rig is made of scene objects, so an engine runs while the operation does.
  std::optional<Engine> engine;
  if (!Engine::Exists()) engine.emplace();

  int failures = 0;
  for (const CarSpec* car : cars) {
    std::shared_ptr<CarUpgradeData> stored = LoadCarUpgradeData(car->name);
    if (!stored) {
      err << car->name << ": no data file " << Resources::DataPath(CarUpgradeDataName(car->name)) << "\n";
      ++failures;
      continue;
    }
    CarUpgradeData updated = *stored;
    RecordFrontBumpers(*car, updated);
    const bool same = SameFrontBumpers(*stored, updated);
    if (check) {
      out << car->name << (same ? ": up to date\n" : ": front bumpers differ from the car table\n");
      if (!same) ++failures;
      continue;
    }
    if (same) {
      // Nothing moved: the author's file stays as it is written.
      out << car->name << ": " << updated.frontBumpers.size() << " front bumpers recorded (unchanged)\n";
      continue;
    }
    if (!SaveCarUpgradeData(car->name, updated)) {
      err << car->name << ": could not write " << Resources::DataPath(CarUpgradeDataName(car->name)) << "\n";
      ++failures;
      continue;
    }
    out << car->name << ": " << updated.frontBumpers.size() << " front bumpers recorded in "
        << Resources::DataPath(CarUpgradeDataName(car->name)) << "\n";
  }
  return failures == 0 ? 0 : 1;
}

void RegisterGarageTools() {
  RegisterToolOperation("set-upgrade-data", "set-upgrade-data [--check] [CAR...]   record the garage cars' front bumpers",
                        SetUpgradeDataTool);
}

}  // namespace content::menu

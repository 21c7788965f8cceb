// Paint and bumpers: the picker follows the shown car, the paint goes to the car's own colour
// property and is committed (and kept across a restart), reset returns to stock, bumpers
// mount, and the authoring tool records placements.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/cars/ExtraCars.h"
#include "content/menus/GarageTools.h"
#include "content/cars/VehicleContent.h"
#include "flow/Keys.h"
#include "flow/Scenes.h"
#include "garage/CarSelection.h"
#include "garage/CarUpgradeData.h"
#include "garage/SetUpgradeData.h"
#include "garage/UpgradeManager.h"
#include "platform/core/Application.h"
#include "platform/core/Resources.h"
#include "platform/render/Material.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiFactory.h"
#include "support/MenuFixture.h"

namespace cc::test {
namespace {

// Compares each channel, alpha included. The default tolerance is one and a half 8-bit steps,
// about 0.0059: a colour rounded by one step (0.0039) still matches, one two steps away (0.0078)
// does not.
bool Near(const Color& a, const Color& b, float eps = 1.5f / 255) {
  return std::fabs(a.r - b.r) < eps && std::fabs(a.g - b.g) < eps && std::fabs(a.b - b.b) < eps && std::fabs(a.a - b.a) < eps;
}

TEST(Upgrades, PaintGoesThroughTheCarsOwnColourPropertyOnly) {
  GameHarness h(HarnessOptions::Bare());
  GameObject* screen = GameObject::Create("Screen");
  auto* manager = screen->AddComponent<UpgradeManager>();
  auto* picker = ui::CreateColorPicker("Picker", nullptr, {300, 200});
  manager->colorPicker = picker;
  // Both kinds of material run through the same steps, so each property is once the painted one
  // and once the one that must stay untouched.
  for (bool specular : {true, false}) {
    auto data = std::make_shared<CarUpgradeData>();
    data->bodyMaterial = std::make_shared<Material>();
    data->isSpecular = specular;
    // Taken before the manager sees the data, to tell later whether showing the car or painting it
    // changed either property.
    const Color specularColor = data->bodyMaterial->GetColor("_SpecColor"), base = data->bodyMaterial->GetColor("_Color");
    // Entry 0 is the stock colour and entry 1 the committed paint. They differ here, so the picker
    // check shows which of the two was loaded.
    data->bodyColors = {Color(0.2f, 0.3f, 0.4f, 1), Color(0.5f, 0.1f, 0.1f, 1)};
    manager->SetColorUpgrade(data);
    // Showing a car loads its committed paint into the picker and repaints nothing.
    EXPECT_TRUE(Near(picker->currentColor(), data->bodyColors[1]));
    EXPECT_TRUE(Near(data->bodyMaterial->GetColor("_SpecColor"), specularColor));
    EXPECT_TRUE(Near(data->bodyMaterial->GetColor("_Color"), base));
    picker->SetCurrentColor(Color(0, 0.8f, 0, 1));
    // Commits what the picker holds: the material and entry 1 both take the green without a
    // separate confirm step.
    manager->SetColor();
    const char* painted = specular ? "_SpecColor" : "_Color";
    const char* untouched = specular ? "_Color" : "_SpecColor";
    EXPECT_TRUE(Near(data->bodyMaterial->GetColor(painted), Color(0, 0.8f, 0, 1))) << painted;
    EXPECT_TRUE(Near(data->bodyMaterial->GetColor(untouched), specular ? base : specularColor)) << untouched;
    EXPECT_TRUE(Near(data->bodyColors[1], Color(0, 0.8f, 0, 1))) << "committed at once";
    // Reset then back: the stock colour stays.
    manager->ResetColor();
    // Leaving the screen must not bring back the green that was committed before the reset.
    manager->BackButton();
    EXPECT_TRUE(Near(data->bodyMaterial->GetColor(painted), data->bodyColors[0]));
    EXPECT_TRUE(Near(data->bodyColors[1], data->bodyColors[0]));
  }
}

TEST(Upgrades, PickerPicksSaturationValueAndHueFromThePointer) {
  GameHarness h(HarnessOptions::Bare());
  // The pointer calls below go through EventSystem::Current(), so one has to be installed first.
  ui::InstallEventSystem();
  ui::Canvas* canvas = ui::CreateCanvas("Canvas");
  auto* picker = ui::CreateColorPicker("Picker", &canvas->transform(), {300, 200});
  // One frame passes before the screen rectangles are read, so the canvas has had a chance to lay
  // them out.
  h.Frame();
  int changes = 0;
  picker->onValueChanged.AddListener([&](Color) { ++changes; });
  const ui::UiRect square = picker->svSquare->rectTransform().ScreenRect();
  const ui::UiRect bar = picker->hueBar->rectTransform().ScreenRect();
  // Top-right of the square: full saturation and value at the current hue (red).
  ui::EventSystem::Current()->PointerDown(ui::kMousePointerId, {square.xMax() - 0.5f, square.yMax() - 0.5f});
  // Half a pixel inside the corner, so the point is on the square and still picks almost full
  // saturation and value.
  ui::EventSystem::Current()->PointerUp(ui::kMousePointerId, {square.xMax() - 0.5f, square.yMax() - 0.5f});
  EXPECT_TRUE(Near(picker->currentColor(), Color(1, 0, 0, 1), 0.02f));
  // A third of the way up the bar: green.
  const Vec2 greenAt{bar.center().x, bar.y + bar.height / 3};
  ui::EventSystem::Current()->PointerDown(ui::kMousePointerId, greenAt);
  ui::EventSystem::Current()->PointerUp(ui::kMousePointerId, greenAt);
  EXPECT_TRUE(Near(picker->currentColor(), Color(0, 1, 0, 1), 0.03f));
  // Two press and release pairs, two changes: letting go without moving reports nothing more.
  EXPECT_EQ(changes, 2);
  // Bottom of the square is black whatever the hue.
  ui::EventSystem::Current()->PointerDown(ui::kMousePointerId, {square.center().x, square.y + 0.2f});
  // The hue is still green, so the green channel carries the brightness and shows that it fell to
  // almost nothing.
  EXPECT_LT(picker->currentColor().g, 0.02f);
}

TEST(Upgrades, CommittedPaintIsStoredAndSurvivesARestart) {
  MenuFixture f;
  ASSERT_TRUE(f.Tap("Play Button", 100));
  auto* manager = UpgradeManager::instance.Get();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->upgradeData);
  EXPECT_EQ(manager->upgradeData->carIndex, 0);
  ASSERT_TRUE(f.Tap("Paint Button"));
  ASSERT_TRUE(f.Tap("Swatch 4"));  // blue
  // Copied by value, because the manager it is read from belongs to the run that the relaunch
  // ends.
  const Color blue = manager->upgradeData->bodyColors[1];
  // The paint is stored under the car's number, as hex text.
  EXPECT_EQ(flow::keys::CarColor.Get(0), ColorToHex(blue));
  f.h.Relaunch(flow::kMainMenu);
  f.h.Frames(2);
  // The car's shared paint and its data show the stored colour; so does a level's car.
  auto paint = content::CarPaint(content::GarageCars()[0]);
  EXPECT_TRUE(Near(paint->color(), blue));
  ASSERT_TRUE(f.Tap("Play Button", 100));
  // Looked up again through the instance: the pointer taken before the relaunch must not be used
  // here.
  EXPECT_TRUE(Near(UpgradeManager::instance->upgradeData->bodyColors[1], blue));
  // Reset writes the stock colour back.
  ASSERT_TRUE(f.Tap("Paint Button"));
  ASSERT_TRUE(f.Tap("Reset Paint"));
  // Reset stores the stock colour as a value of its own; it does not leave the key empty.
  EXPECT_EQ(flow::keys::CarColor.Get(0), ColorToHex(content::GarageCars()[0].paint));
}

TEST(Upgrades, SelectingTheSameBumperTwiceMountsTwo) {
  MenuFixture f;
  ASSERT_TRUE(f.Tap("Play Button", 100));
  ASSERT_TRUE(f.Tap("Upgrade Button"));
  ASSERT_TRUE(f.Open("Upgrade Menu"));
  // While the upgrade menu is open, painting and browsing are closed, so the shown car cannot
  // change under it. Both come back after Upgrade Back.
  EXPECT_FALSE(f.Get<ui::Button>("Paint Button")->interactable);
  EXPECT_FALSE(f.Open("Left Arrow"));
  ASSERT_TRUE(f.Tap("Bumper 2"));
  ASSERT_TRUE(f.Tap("Bumper 2"));
  auto* tool = FindObjectOfType<SetUpgradeData>();
  ASSERT_NE(tool, nullptr);
  // Mounting adds a part without removing the one before, so the same choice twice leaves two
  // children, while the recorded index stays a single value.
  EXPECT_EQ(tool->frontBumpersparent->transform().childCount(), 2);
  // Button labels count from one and the index from zero, so Bumper 2 is stored as 1.
  EXPECT_EQ(tool->upgradeData->currentUpgradeLoader.frontBumpersIndex, 1);
  EXPECT_EQ(f.h.log().Count(LogLevel::Info, "Front Bumper Index 1"), 2);
  ASSERT_TRUE(f.Tap("Upgrade Back"));
  EXPECT_TRUE(f.Get<ui::Button>("Paint Button")->interactable);
  EXPECT_TRUE(f.Open("Left Arrow"));
}

TEST(Upgrades, EveryCarHasThreeFrontBumpers) {
  GameHarness h(HarnessOptions::Bare());
  // Must come before the loads below, which look for each car's data and material.
  content::RegisterVehicleContent();
  for (const content::CarSpec& car : content::GarageCars()) {
    auto data = LoadCarUpgradeData(car.name);
    ASSERT_NE(data, nullptr) << car.name;
    EXPECT_GE(data->frontBumpers.size(), 3u) << car.name;
    EXPECT_NE(data->bodyMaterial, nullptr) << car.name;
    // Two entries are the least the paint code can work with: stock at 0 and committed at 1.
    EXPECT_GE(data->bodyColors.size(), 2u);
  }
}

TEST(Upgrades, AuthoringToolRecordsAllButTheLastChild) {
  GameHarness h(HarnessOptions::Bare());
  GameObject* car = GameObject::Create("Car");
  auto* tool = car->AddComponent<SetUpgradeData>();
  tool->upgradeData = std::make_shared<CarUpgradeData>();
  GameObject* left = GameObject::Create("Left Panels", &car->transform());
  // The panels sit at x = 0, 1, 2 and 3, so a recorded position tells which child it came from.
  for (int i = 0; i < 4; ++i) GameObject::Create("Panel", &left->transform())->transform().SetLocalPosition(Vec3(i, 0, 0));
  tool->leftPanelsparent = left;
  tool->SetUpgradesPartsPosition();
  // Four children give three entries, and the last of them is at x = 2: the child at x = 3 is left
  // out.
  ASSERT_EQ(tool->upgradeData->leftBumpers.size(), 3u);
  EXPECT_EQ(tool->upgradeData->leftBumpers[2].position, Vec3(2, 0, 0));
  EXPECT_EQ(h.log().Count(LogLevel::Info, "Left bumber Array length : 3"), 1);
  // One line for each recorded child, so the skipped one is not logged either.
  EXPECT_EQ(h.log().Count(LogLevel::Info, "Value of i : "), 3);
}

// The files in the repository hold the placements the car table gives; a stale one is
// rewritten by the tool with everything else in it kept.
TEST(UpgradeTool, RepositoryFilesAreWhatTheCarTableGives) {
  GameHarness h(HarnessOptions::Bare());
  std::ostringstream out, err;
  // An exit code of 0 means nothing differs. On failure the tool's own output names the car to
  // refresh.
  EXPECT_EQ(content::menu::SetUpgradeDataTool({"--check"}, out, err), 0) << out.str() << err.str();
}

TEST(UpgradeTool, RewritesAStaleCarAndKeepsItsPaint) {
  GameHarness h(HarnessOptions::Bare());
  const std::string repository = Application::assetsPath();
  // The tool writes files, so it works on a copy in a temporary folder and the repository's Hopper
  // stays as it is.
  const std::string folder = MakeTempDir("crashcourse-upgrades");
  std::filesystem::create_directories(folder + "/data/upgrades");
  std::filesystem::copy_file(repository + "/data/upgrades/Hopper.json", folder + "/data/upgrades/Hopper.json");
  Application::SetAssetsPath(folder);
  // Loaded data is cached. Dropping it after the path changes makes the next load read the copied
  // file.
  Resources::UnloadAllData();
  {
    // An older Hopper: its bull bar an arm's length off the nose.
    auto stale = LoadCarUpgradeData("Hopper");
    ASSERT_NE(stale, nullptr);
    ASSERT_EQ(stale->frontBumpers.size(), 3u);
    stale->frontBumpers[1].position.z += 0.7f;
    // A paint unlike the stock one, to show later that the tool replaced the placements and
    // nothing else.
    stale->bodyColors[1] = Color(0.1f, 0.2f, 0.3f, 1);
    ASSERT_TRUE(SaveCarUpgradeData("Hopper", *stale));
  }
  // Dropped again, so the tool starts from the saved file and not from the object edited above.
  Resources::UnloadAllData();
  using content::menu::SetUpgradeDataTool;
  struct Run {
    std::vector<std::string> args;
    // 0 is success, 1 a car whose data differs or has no file, 2 an argument the tool does not
    // accept.
    int code;
    const char* says;
  };
  // The order matters, since all runs share the folder: the check finds the stale bumper, the
  // second run rewrites it, and the third finds nothing left to do. Cruiser has no file because
  // only Hopper's was copied, while Nobody is not in the car table at all.
  const Run runs[] = {
      {{"--check", "Hopper"}, 1, "Hopper: front bumpers differ from the car table"},
      {{"Hopper"}, 0, "Hopper: 3 front bumpers recorded"},
      {{"--check", "Hopper"}, 0, "Hopper: up to date"},
      {{"Cruiser"}, 1, "Cruiser: no data file"},
      {{"Nobody"}, 2, "no garage car 'Nobody'"},
      {{"--all"}, 2, "unknown option --all"},
  };
  for (const Run& run : runs) {
    std::ostringstream out, err;
    EXPECT_EQ(SetUpgradeDataTool(run.args, out, err), run.code) << run.says;
    // Both streams are searched together, so the case does not fix which of them carries the
    // message.
    EXPECT_NE((out.str() + err.str()).find(run.says), std::string::npos) << out.str() << err.str();
  }
  // The written file is loaded while the path still points at the temporary folder. The cache is
  // then dropped once more before the repository's file is loaded; otherwise the second load could
  // return the first object and the comparison would prove nothing.
  Resources::UnloadAllData();
  auto written = LoadCarUpgradeData("Hopper");
  Application::SetAssetsPath(repository);
  Resources::UnloadAllData();
  auto original = LoadCarUpgradeData("Hopper");
  ASSERT_NE(written, nullptr);
  ASSERT_NE(original, nullptr);
  ASSERT_EQ(written->frontBumpers.size(), original->frontBumpers.size());
  for (size_t i = 0; i < written->frontBumpers.size(); ++i) {
    EXPECT_EQ(written->frontBumpers[i].customPart, original->frontBumpers[i].customPart) << i;
    // The 0.7 added to the second bumper must be gone, far beyond what this tolerance would
    // forgive.
    EXPECT_LT(Distance(written->frontBumpers[i].position, original->frontBumpers[i].position), 1e-4f) << i;
    EXPECT_LT(Distance(written->frontBumpers[i].localScale, original->frontBumpers[i].localScale), 1e-4f) << i;
  }
  EXPECT_TRUE(Near(written->bodyColors[1], Color(0.1f, 0.2f, 0.3f, 1))) << "the rest of the file is kept";
  EXPECT_TRUE(Near(written->bodyColors[0], original->bodyColors[0]));
  EXPECT_EQ(written->bodyMaterialName, "CarPaint/Hopper");
  EXPECT_EQ(written->currentUpgradeLoader.bodyColorsIndex, original->currentUpgradeLoader.bodyColorsIndex);
  std::error_code ec;
  // The overload with an error code does not throw, so a folder that cannot be removed does not
  // fail the test.
  std::filesystem::remove_all(folder, ec);
}

TEST(Upgrades, ColourHexRoundTripsAndRejectsJunk) {
  // Half of 255 is 127.5, which rounds up to 128, hex 80. The last pair is alpha.
  EXPECT_EQ(ColorToHex(Color(1, 0, 0.5f, 1)), "FF0080FF");
  ASSERT_TRUE(ColorFromHex("FF0080FF"));
  // Lower case digits are accepted too. Blue comes back as 128 / 255, not as the 0.5 that went in.
  EXPECT_TRUE(Near(*ColorFromHex("ff0080ff"), Color(1, 0, 128 / 255.0f, 1)));
  // In turn: empty, alpha missing, a letter that is no hex digit, and one pair too many.
  for (const char* junk : {"", "FF0080", "GG0080FF", "FF0080FF00"}) EXPECT_FALSE(ColorFromHex(junk)) << junk;
}

}  // namespace
}  // namespace cc::test

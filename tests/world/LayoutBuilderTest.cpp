// The level layout builders: markers into a course (on a level file too), meshes grouped by
// name prefix, props dropped onto the ground and stretched to a roof, prop layouts recorded
// into assets, and the play-time obstacle shake-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "content/Tools.h"
#include "content/career/LevelData.h"
#include "flow/CreateLevelNew.h"
#include "flow/CreateLevel_.h"
#include "flow/LevelManager.h"
#include "flow/ObjectsPosRayCast.h"
#include "flow/ParkingData.h"
#include "platform/core/Application.h"
#include "platform/core/Resources.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "world/RandomLevel.h"
#include "world/WorldTestSupport.h"

namespace cc {
namespace {

using test::GameHarness;
using test::BareWithContent;

// The position is set in world space after parenting, so `at` holds whatever the parent's pose.
// The object has a renderer but no collider; a test that needs one adds it.
GameObject* Mesh(const std::string& name, Transform* parent, const Vec3& at) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().SetPosition(at);
  go->AddComponent<MeshFilter>(MeshBuilders::Box({1, 1, 1}));
  go->AddComponent<MeshRenderer>();
  return go;
}

// A static box with no rigidbody, given by its centre: the top is at center.y + size.y / 2 and the
// underside at center.y - size.y / 2.
GameObject* Solid(const Vec3& center, const Vec3& size) {
  GameObject* go = GameObject::Create("Solid");
  go->transform().SetPosition(center);
  go->AddComponent<BoxCollider>()->SetSize(size);
  return go;
}

TEST(LayoutBuilders, MarkersBecomeTheCourseInChildOrderAndHide) {
  GameHarness h(BareWithContent());
  auto* level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
  // Two old rings stand in the course first, so a SetCheckPoints that appended would leave nine
  // rings instead of the seven expected.
  level->ringPosition = {{0, 0, 0}, {1, 1, 1}};
  GameObject* markers = GameObject::Create("Markers");
  // The heights and sideways offsets go up and down, so a course sorted by anything but child
  // order along the lane would not compare equal.
  const std::vector<Vec3> placed = {{0, 1, 0}, {5, 1, 40}, {-3, 2, 80}, {10, 4, 120}, {0, 1, 160}, {-20, 1, 200}, {0, 6, 240}};
  for (const Vec3& at : placed) GameObject::Create("Marker", &markers->transform())->transform().SetPosition(at);
  auto* builder = markers->AddComponent<CreateLevel_>();
  builder->levelmanager_ = level;
  builder->SetCheckPoints();
  EXPECT_EQ(level->ringPosition, placed);
  for (Transform* marker : markers->transform().Children()) EXPECT_FALSE(marker->gameObject().activeSelf());

  // And back: one cube per ring, at the ring.
  GameObject* again = GameObject::Create("Again");
  // This half reads the ringPosition that SetCheckPoints filled above, which makes it a round
  // trip. The builder sits on a new, empty object so that its child count is just the cubes it
  // made.
  auto* back = again->AddComponent<CreateLevel_>();
  back->levelmanager_ = level;
  back->CreateOldPoints();
  ASSERT_EQ(again->transform().childCount(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(again->transform().GetChild(i)->position(), placed[static_cast<size_t>(i)]);
}

TEST(LayoutBuilders, FindItemsGroupsMeshesByPrefixAndLeavesTheRest) {
  GameHarness h(BareWithContent());
  GameObject* props = GameObject::Create("Props");
  GameObject* shelf = GameObject::Create("Shelf", &props->transform());
  Mesh("Barrel.01", &props->transform(), {1, 0, 0});
  Mesh("Barrel.02", &shelf->transform(), {2, 0, 0});  // deeper down counts too
  Mesh("Cone.01", &props->transform(), {3, 0, 0});
  Mesh("Wall.01", &props->transform(), {4, 0, 0});
  // Its name fits the "Barrel" prefix, so it stays under Props only because FindItems also asks
  // for a mesh renderer.
  GameObject* bare = GameObject::Create("Barrel.Spawn", &props->transform());  // no mesh renderer
  auto layout = std::make_shared<ParkingData>();
  auto* builder = props->AddComponent<CreateLevelNew>();
  builder->parentObj = props;
  builder->item_list = layout;
  builder->itemName = {"Barrel", "Cone"};
  builder->FindItems();

  const struct {
    const char* group;
    std::vector<std::string> holds;
  } groups[] = {{"Barrel", {"Barrel.01", "Barrel.02"}}, {"Cone", {"Cone.01"}}};
  for (const auto& g : groups) {
    GameObject* group = GameObject::Find(g.group);
    ASSERT_NE(group, nullptr) << g.group;
    std::vector<std::string> names;
    for (Transform* child : group->transform().Children()) names.push_back(child->gameObject().name);
    std::sort(names.begin(), names.end());  // in hierarchy order; the set is what counts
    EXPECT_EQ(names, g.holds) << g.group;
    // A group carries a builder of its own, already set up with its prefix as the item, the shared
    // layout and itself as the parent, so it can be worked on separately from Props.
    auto* own = group->GetComponent<CreateLevelNew>();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->item, g.group);
    EXPECT_EQ(own->item_list, layout);
    EXPECT_EQ(own->parentObj.Get(), group);
  }
  EXPECT_EQ(GameObject::Find("Barrel.02")->transform().position(), Vec3(2, 0, 0));  // world pose kept
  EXPECT_EQ(bare->transform().parent(), &props->transform());
  // The opposite case to Barrel.Spawn: this one has a renderer, but its prefix is not in itemName.
  EXPECT_EQ(GameObject::Find("Wall.01")->transform().parent(), &props->transform());
}

TEST(LayoutBuilders, ChangeScaleReachesTheRoofOrFiveHundredAndDropsLandOnTheGround) {
  GameHarness h(BareWithContent());
  Solid({0, 12.5f, 0}, {10, 1, 10});  // a roof whose underside is 12 m up
  const struct {
    Vec3 at;
    float scale;
  } cases[] = {{{0, 0, 0}, 12}, {{100, 0, 0}, 500}};
  // The first pillar stands at y = 0 under the roof, whose underside is 12.5 - 0.5 = 12, so its y
  // scale becomes 12. The second is at x = 100, far beyond the roof's edge at x = 5, and gets the
  // fallback of 500.
  for (const auto& c : cases) {
    GameObject* pillar = GameObject::Create("Pillar");
    pillar->transform().SetPosition(c.at);
    // Width and depth start unequal and different from 1, so a stretch that touched either would
    // show in the checks below.
    pillar->transform().SetLocalScale({2, 1, 3});
    auto* stretch = pillar->AddComponent<ObjectsPosRayCast>();
    stretch->ChangeScale();
    EXPECT_NEAR(pillar->transform().localScale().y, c.scale, 1e-3f) << c.at.x;
    EXPECT_EQ(pillar->transform().localScale().x, 2);
    EXPECT_EQ(pillar->transform().localScale().z, 3);
  }

  // Dropping: onto a ground whose top is at 1, past the trigger above it; nothing under the
  // second, which stays.
  Solid({0, 0.5f, 50}, {20, 1, 20});
  // The zone fills y = 3 to 5, between the crate at 9 and the ground's top at 1. A drop that
  // counted triggers as ground would leave the crate at 5.
  GameObject* zone = Solid({0, 4, 50}, {20, 2, 20});
  zone->GetComponent<BoxCollider>()->SetTrigger(true);
  GameObject* props = GameObject::Create("Props");
  GameObject* crate = Mesh("Crate", &props->transform(), {3, 9, 52});
  // The crate has a collider of its own, so the drop must not take the crate itself for the
  // ground.
  crate->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  GameObject* lost = Mesh("Lost", &props->transform(), {300, 9, 0});
  auto* drop = props->AddComponent<ObjectsPosRayCast>();
  // The result counts the props that found ground: the crate but not the lost one.
  EXPECT_EQ(drop->HitRaycast_(), 1);
  // It is the crate's position that lands at y = 1. Half its height is not added, which would have
  // given 1.5.
  EXPECT_NEAR(Distance(crate->transform().position(), Vec3(3, 1, 52)), 0, 1e-3f);
  EXPECT_EQ(lost->transform().position(), Vec3(300, 9, 0));
}

TEST(LayoutBuilders, TheObstacleShakeUpKeepsOrRemovesEveryCollider) {
  GameHarness h(BareWithContent());
  GameObject* course = GameObject::Create("Obstacles");
  for (int i = 0; i < 60; ++i) {
    GameObject* box = GameObject::Create("Box", &course->transform());
    box->AddComponent<BoxCollider>();
  }
  std::vector<GameObject*> falling;
  auto* shake = course->AddComponent<RandomLevel>();
  // The hook has to be in place before the first frame, since the shake-up runs during the frames
  // below. It only records the boxes; the pointers are counted and never followed.
  shake->makeFallingBox = [&](GameObject& go) { falling.push_back(&go); };
  h.Frames(2);
  // The split is random, so the checks compare the two counters with each other, with the hook's
  // calls and with the children left, not with fixed numbers.
  EXPECT_EQ(shake->removed() + shake->falling(), 60);
  EXPECT_EQ(static_cast<int>(falling.size()), shake->falling());
  EXPECT_GT(shake->removed(), 0);  // one in nine on average: none of 60 would be a 0.08 % chance
  EXPECT_EQ(course->transform().childCount(), shake->falling());
}

// The tools command on real files: a level file's course and a prop layout asset.
class LayoutTools : public ::testing::Test {
 protected:
  // The assets path is shared by the whole process, so it is remembered here for TearDown to put
  // back.
  void SetUp() override {
    Log::SetConsole(false);
    folder = test::MakeTempDir("crashcourse-layout-tools");
    previousAssets = Application::assetsPath();
  }
  // Cached assets are dropped along with the path, or a later test could be handed data loaded
  // from this folder. The removal takes an error code, so a failure to delete does not throw.
  void TearDown() override {
    Application::SetAssetsPath(previousAssets);
    Resources::UnloadAllData();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // The stream is a temporary that closes at the end of its statement, so the file is complete
  // before its path reaches a command.
  std::string Write(const std::string& name, const nlohmann::json& doc) {
    const std::string path = folder + "/" + name;
    std::ofstream(path) << doc.dump(2);
    return path;
  }
  // Both streams are emptied first, so a check on out or err sees the latest run alone. The result
  // is the command's exit code: 0 for success, and in these tests 1 for bad input and 2 for a
  // missing argument.
  int Run(const std::vector<std::string>& args) {
    out.str("");
    err.str("");
    return content::RunToolsCommand(args, out, err);
  }
  std::string folder, previousAssets;
  std::ostringstream out, err;
};

TEST_F(LayoutTools, SetCheckPointsRewritesTheCourseAndKeepsRingSettings) {
  // The command rewrites the level in place, so it is given a copy and the shipped level stays
  // untouched.
  const std::string level = folder + "/level03.json";
  std::filesystem::copy_file(std::string(CC_SOURCE_DIR) + "/assets/levels/level03.json", level);
  nlohmann::json markers = {{"name", "Course"}, {"children", nlohmann::json::array()}};
  const std::vector<Vec3> placed = {{0, 1, 0}, {0, 1, 60}, {40, 1, 120}, {80, 1, 160}, {120, 1, 160}};
  for (const Vec3& p : placed) markers["children"].push_back({{"name", "Marker"}, {"pos", {p.x, p.y, p.z}}});
  ASSERT_EQ(Run({"SetCheckPoints", Write("markers.json", markers), level}), 0) << err.str();
  EXPECT_NE(out.str().find("5 rings"), std::string::npos);
  std::string error;
  // The level is loaded again from disk, so the checks cover what was written and that it still
  // parses as a level.
  std::optional<content::career::LevelData> data = content::career::LoadLevelFile(level, error);
  ASSERT_TRUE(data) << error;
  EXPECT_EQ(data->RingPositions(), placed);
  // Ring 2 of the original had lining-up points; the ring in its place keeps them.
  EXPECT_FALSE(data->rings[2].via.empty());
  EXPECT_EQ(data->title, content::career::LoadLevelFile(std::string(CC_SOURCE_DIR) + "/assets/levels/level03.json", error)->title);

  // Bad input: the level file stays as it was, with the reason on the error stream.
  std::ifstream before(level);
  // This is the text after the successful run above, not the shipped level, and the bad runs must
  // leave it the same byte for byte.
  const std::string kept((std::istreambuf_iterator<char>(before)), {});
  // In turn: a markers file that does not exist, one without children, one whose position is a
  // string, and a call with the level argument left out.
  const struct {
    std::vector<std::string> args;
    int code;
  } bad[] = {{{"SetCheckPoints", folder + "/missing.json", level}, 1},
             {{"SetCheckPoints", Write("empty.json", {{"name", "Course"}}), level}, 1},
             {{"SetCheckPoints", Write("broken.json", {{"name", "Course"}, {"children", {{{"pos", "up"}}}}}), level}, 1},
             {{"SetCheckPoints", level}, 2}};
  for (const auto& b : bad) {
    EXPECT_EQ(Run(b.args), b.code) << b.args.back();
    std::ifstream after(level);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), kept);
  }
}

TEST_F(LayoutTools, RecordLayoutWritesTheGroupInPlacementOrderOnceUnlessAppending) {
  // Layout names such as "layouts/recorded" are resolved under the assets path, so pointing it at
  // the temporary folder keeps the recording out of the real assets.
  Application::SetAssetsPath(folder);
  nlohmann::json draft = {{"name", "Park"},
                          {"children",
                           {{{"name", "Group"},
                             {"pos", {100, 0, 0}},
                             {"children",
                              {{{"name", "CRACKER"}, {"pos", {0, 0, 5}}, {"rot", {0, 90, 0}}},
                               {{"name", "Barrel"}, {"pos", {2, 0, 0}}, {"scale", {1, 2, 1}}},
                               {{"name", "Sphere"}, {"pos", {-2, 0, 0}}}}}}}}};
  const std::string path = Write("draft.json", draft);
  ASSERT_EQ(Run({"RecordLayout", path, "Group", "layouts/recorded"}), 0) << err.str();
  ASSERT_EQ(Run({"RecordLayout", path, "Group", "layouts/recorded"}), 0) << err.str();  // again: replaced
  // Without this, LoadData could return a cached layout instead of reading the recorded file.
  Resources::UnloadAllData();
  auto layout = Resources::LoadData<ParkingData>("layouts/recorded");
  // Two runs of three props leave three entries, so the second run replaced the first.
  ASSERT_EQ(layout->itemList.size(), 3u);
  // This is the order in the draft; sorting by name would put Barrel first.
  const char* names[] = {"CRACKER", "Barrel", "Sphere"};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(layout->itemList[i].objectName, names[i]);
  // The group stands at x = 100 and the prop at (0, 0, 5) within it, which gives (100, 0, 5).
  EXPECT_EQ(layout->itemList[0].pos, Vec3(100, 0, 5));  // world positions
  EXPECT_NEAR(layout->itemList[0].rot.y, 90, 1e-3f);
  EXPECT_EQ(layout->itemList[1].scale_, Vec3(1, 2, 1));

  // Appending adds the same three props to the three on file, making six; duplicates are kept.
  ASSERT_EQ(Run({"RecordLayout", path, "Group", "layouts/recorded", "--append"}), 0) << err.str();
  Resources::UnloadAllData();
  EXPECT_EQ(Resources::LoadData<ParkingData>("layouts/recorded")->itemList.size(), 6u);
  EXPECT_EQ(Run({"RecordLayout", path, "Nowhere", "layouts/recorded"}), 1);
  EXPECT_NE(err.str().find("no object Nowhere"), std::string::npos);
}

}  // namespace
}  // namespace cc

// Prop layouts as data assets: the shipped example reads, and a layout a tool records reads
// back in placement order.
#include <gtest/gtest.h>

#include <filesystem>

#include "flow/ParkingData.h"
#include "platform/core/Application.h"
#include "platform/core/Resources.h"
#include "support/GameHarness.h"

namespace {

using cc::Vec3;

// The log capture stands before the load, so a line logged while the layout is read fails the
// test. Unloading first keeps a copy loaded by an earlier test from answering in place of the
// asset.
TEST(ParkingData, ExampleLayoutReadsInPlacementOrder) {
  cc::Log::Capture log;
  cc::Resources::UnloadAllData();
  std::shared_ptr<ParkingData> layout = cc::Resources::LoadData<ParkingData>("layouts/example_props");
  EXPECT_TRUE(log.Lines().empty());
  // Stops here on a wrong count, because the checks below index entries up to 3.
  ASSERT_EQ(layout->itemList.size(), 4u);
  EXPECT_EQ(layout->itemList[0].objectName, "CRACKER");
  EXPECT_EQ(layout->itemList[0].rot, Vec3(0, 90, 0));
  EXPECT_EQ(layout->itemList[2].pos, Vec3(3.5f, 0, 46));
  EXPECT_EQ(layout->itemList[3].scale_, Vec3(1.5f));
}

TEST(ParkingData, RecordedLayoutReadsBack) {
  cc::Log::SetConsole(false);
  const std::string previous = cc::Application::assetsPath();
  const std::string folder = cc::test::MakeTempDir("crashcourse-layout");
  cc::Application::SetAssetsPath(folder);
  cc::Resources::UnloadAllData();

  ParkingData recorded;
  // Every field varies with i, so swapped or reordered entries show up: i = 2 records Barrel2 at
  // (2, 0, 20) with rotation (0, 30, 0).
  for (int i = 0; i < 3; ++i)
    recorded.itemList.push_back({"Barrel" + std::to_string(i), Vec3(i, 0, 10 * i), Vec3(0, 15 * i, 0), Vec3(1)});
  EXPECT_TRUE(cc::Resources::SaveData("layouts/recorded", recorded));
  // Dropped again after saving, so the layout compared below has to come from the saved file.
  cc::Resources::UnloadAllData();
  auto layout = cc::Resources::LoadData<ParkingData>("layouts/recorded");
  ASSERT_EQ(layout->itemList.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(layout->itemList[i].objectName, "Barrel" + std::to_string(i));
    EXPECT_EQ(layout->itemList[i].pos, Vec3(i, 0, 10 * i));
    EXPECT_EQ(layout->itemList[i].rot, Vec3(0, 15 * i, 0));
  }

  cc::Resources::UnloadAllData();
  cc::Application::SetAssetsPath(previous);
  // With an error code, a folder that can't be removed doesn't throw out of the test.
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

}  // namespace

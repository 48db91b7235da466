// Level 1's own profile reads without a fault and lays out its 56 steps.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "framework/level/profile.h"

namespace pelverine::framework {
namespace {

TEST(Level1Profile, ReadsCleanlyWithItsStepLayout) {
  const std::string file = std::string(PELVERINE_SOURCE_DIR) + "/levels/level01/level.yaml";
  std::ifstream in(file);
  ASSERT_TRUE(in) << file;
  std::ostringstream text;
  text << in.rdbuf();
  const auto read = readProfile(text.str(), file);
  for (const auto& error : read.errors) ADD_FAILURE() << error.text();

  const std::vector<std::string> labels = read.profile.stepLabels();
  ASSERT_EQ(labels.size(), 56u);
  EXPECT_EQ(labels[1], "start");   // step 2
  EXPECT_EQ(labels[3], "main1");   // step 4
  EXPECT_EQ(labels[8], "zoom1");   // step 9
  EXPECT_EQ(labels[42], "iner1");  // step 43
  EXPECT_EQ(labels[55], "end");    // step 56
  EXPECT_EQ(read.profile.iconOfObject(27), 27);
  EXPECT_EQ(read.profile.iconOfObject(29), 28);
  EXPECT_EQ(read.profile.iconOfObject(5), 5);
  EXPECT_EQ(read.profile.closeUpInfo.at("zoom31").room, "main2");
  EXPECT_EQ(read.profile.hiding.at("main3").size(), 8u);

  const InventoryRules& inventory = read.profile.inventory;
  EXPECT_EQ(inventory.iconCount, 28);
  EXPECT_EQ(inventory.countShown, (std::set<int>{27, 28}));
  EXPECT_EQ(inventory.inspectViews.size(), 13u);
  EXPECT_EQ(inventory.inspectViews.at(10), "iner13");
  // Closing a view uses its item up in this order, once its flags are set.
  std::vector<int> usedUp;
  for (const InspectDrop& drop : inventory.inspectDrops) usedUp.push_back(drop.icon);
  EXPECT_EQ(usedUp, (std::vector<int>{3, 6, 10, 18, 19, 20}));
  EXPECT_EQ(inventory.inspectDrops.front().flags, (std::vector<std::string>{"obj_taken8"}));

  // Every icon has a name; the tooltip names icons up to 14.
  EXPECT_EQ(read.profile.itemNames.size(), 28u);
  EXPECT_EQ(read.profile.itemNames.at(13), "item.clue");
  EXPECT_EQ(read.profile.itemNames.at(27), "item.button");
  EXPECT_EQ(read.profile.tooltipMaxIcon, 14);
}

}  // namespace
}  // namespace pelverine::framework

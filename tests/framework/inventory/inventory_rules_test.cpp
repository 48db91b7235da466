// Checking a profile's inventory settings before a level runs on them.

#include "framework/inventory/inventory_rules.h"

#include <gtest/gtest.h>

namespace pelverine::framework {
namespace {

// One family gives the flags obj_taken1 to obj_taken30, so obj_taken8 and obj_taken26 are known
// below while obj_taken80 falls past the end.
DataLayout layout() {
  DataLayout made;
  made.families = {{"obj_taken", "", 1, 30}};
  return made;
}

TEST(InventoryRules, NamesEverySettingThatPointsAtNothing) {
  const Data data(layout());
  InventoryRules good;
  good.iconCount = 28;
  good.countShown = {27, 28};
  good.inspectViews = {{3, "iner4"}, {10, "iner13"}};
  good.inspectDrops = {{3, {"obj_taken8"}}, {10, {"obj_taken26"}}};
  EXPECT_TRUE(checkInventoryRules(good, data).empty());

  // Starts from the accepted rules, so each problem reported comes from a change made here.
  InventoryRules bad = good;
  bad.countShown.insert(29);
  bad.inspectViews[0] = "iner1";
  bad.inspectViews[12] = "";
  bad.inspectDrops = {{3, {"obj_taken80"}}, {5, {"obj_taken5"}}, {10, {}}};
  // The lists are compared in order: setting by setting, and by rising icon number within a
  // setting.
  EXPECT_EQ(checkInventoryRules(bad, data),
            (std::vector<std::string>{
                "countShown: icon 29 is not one of the level's 28 icons",
                "inspectViews: icon 0 is not one of the level's 28 icons",
                "inspectViews: icon 12 names no scene",
                "inspectDrops: icon 3 names the unknown flag obj_taken80",
                "inspectDrops: icon 5 has no inspect view to close",
                "inspectDrops: icon 10 names no flag",
            }));

  InventoryRules tooMany = good;
  // Icons 3, 10, 27 and 28 all stay within 31, so the single problem comes from the count itself.
  tooMany.iconCount = 31;
  EXPECT_EQ(checkInventoryRules(tooMany, data).size(), 1U);
}

}  // namespace
}  // namespace pelverine::framework

// Faults in a milestone table are found at load, each with its file and line.

#include "framework/progress/milestone_table.h"

#include <gtest/gtest.h>

namespace pelverine::framework::progress {
namespace {

// Both tests build their store from this layout, whose two flag families run from 1 to 5. That
// range decides what a condition may test: t1 and p2 resolve, while t9 becomes obj_taken9 and is
// refused.
DataLayout smallLayout() {
  DataLayout layout;
  layout.families = {{"obj_taken", "", 1, 5}, {"puzzlesolved", "", 1, 5}};
  return layout;
}

TEST(MilestoneTable, ReadsConditionsSwitchesAndNamedConditions) {
  Data data(smallLayout());
  const rules::NameSet named{"ready"};
  // The text lists milestone 2 before 1, so the checks on positions 0 and 1 below also show that
  // the table comes out in index order.
  auto read = readMilestoneTable({"p.yaml",
                                  "refresh: {afterFlag: true, onLandAndUse: false}\n"
                                  "milestones:\n"
                                  "  2: t1 and p2\n"
                                  "  1: ready\n"},
                                 named, data);
  ASSERT_TRUE(read.errors.empty()) << read.errors.front().text();
  ASSERT_EQ(read.table.milestones.size(), 2u);
  EXPECT_EQ(read.table.milestones[0].index, 1);
  EXPECT_EQ(read.table.milestones[0].condition.kind, rules::Condition::Kind::Named);
  EXPECT_EQ(read.table.milestones[1].condition.kind, rules::Condition::Kind::And);
  EXPECT_EQ(read.table.milestones[1].condition.parts[0].name, "obj_taken1");
  // The two switches are given opposite values, so a reader that mixed them up would fail here.
  EXPECT_TRUE(read.table.refresh.afterFlag);
  EXPECT_FALSE(read.table.refresh.onLandAndUse);
}

TEST(MilestoneTable, FaultsNameFileLineAndWhatIsWrong) {
  struct Case {
    const char* text;
    // This is the start of the expected message. Where the wording after the position is not
    // pinned it stops at "p.yaml:2: ", and the unclosed brace pins just the file.
    const char* error;
  };
  const std::vector<Case> cases = {
      {"milestones:\n  1: t1\n  2: t9\n",
       "p.yaml:3: milestone 2 tests 'obj_taken9', which is no flag"},
      {"milestones:\n  1: t1\n  3: t2\n", "p.yaml:3: milestone 2 is missing before 3"},
      {"milestones:\n  1: t1\n  1: t2\n", "p.yaml:3: milestone 1 is defined twice"},
      {"milestones:\n  101: t1\n", "p.yaml:2: milestone index '101' must be a whole number"},
      {"milestones:\n  1: t1 and\n", "p.yaml:2: "},
      {"milestones:\n  1: else\n", "p.yaml:2: "},
      {"milestones:\n  1: [t1]\n", "p.yaml:2: milestone 1 needs a condition"},
      {"refresh: {onLand: true}\nmilestones: {1: t1}\n",
       "p.yaml:1: unknown refresh switch 'onLand'"},
      {"refresh: {afterFlag: often}\nmilestones: {1: t1}\n",
       "p.yaml:1: refresh switch 'afterFlag' must be true or false"},
      {"refresh: {}\n", "p.yaml:1: expected 'milestones'"},
      {"milestones: {1: t1\n", "p.yaml:"},
  };
  Data data(smallLayout());
  for (const Case& c : cases) {
    auto read = readMilestoneTable({"p.yaml", c.text}, {}, data);
    ASSERT_FALSE(read.errors.empty()) << c.text;
    // rfind with position 0 can match only at the start, so this is a starts-with test. Errors
    // after the first are not looked at.
    EXPECT_EQ(read.errors.front().text().rfind(c.error, 0), 0u)
        << c.text << "gave: " << read.errors.front().text();
  }
}

}  // namespace
}  // namespace pelverine::framework::progress

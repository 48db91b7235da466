// Level 1's drop table, read from the level's own file and played through.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "fake_host.h"
#include "framework/rules/loader.h"
#include "framework/rules/runner.h"

namespace pelverine::framework::rules {
namespace {

using Log = std::vector<std::string>;

// Each test plays the shipped drop table through a FakeHost: a test sets scene, clips and touched
// elements, calls release with an icon, then compares the logged lines in exact order. Time moves
// only through advance, so a delayed follow-up stays pending until a test steps the clock past it.
class Level01Drops : public ::testing::Test {
 protected:
  // The fatal assert stops here when the file can't be opened. Load errors are reported without
  // stopping, so one run lists them all.
  void SetUp() override {
    const std::string path = std::string(PELVERINE_LEVELS_DIR) + "/level01/drops.yaml";
    std::ifstream file(path);
    ASSERT_TRUE(file) << path;
    std::ostringstream text;
    text << file.rdbuf();
    LoadResult loaded = loadRules({{"level01/drops.yaml", text.str()}});
    for (const RuleError& error : loaded.errors) ADD_FAILURE() << error.text();
    rules = std::move(loaded.rules);
  }
  // The clock must move first: runDue is handed the new time and runs what has come due by then.
  void advance(std::int64_t ms) {
    clock.advance(ms);
    scheduler.runDue(clock.nowMs());
  }

  // Members are built in this order and destroyed in reverse. The scheduler takes the clock, and
  // the host keeps references to both the scheduler and the log, so both must be declared before
  // it.
  time::ManualClock clock;
  time::Scheduler scheduler{clock};
  Log log;
  testing::FakeHost host{scheduler, log};
  LevelRules rules;
};

TEST_F(Level01Drops, HoldsSixteenRulesInOrder) {
  // Fatal, because the checks below index drops[5] and drops[15].
  ASSERT_EQ(rules.drops.size(), 16u);
  std::vector<int> icons;
  std::vector<std::string> flags;
  for (const DropRule& drop : rules.drops) {
    icons.push_back(drop.icon);
    for (const DropAlternative& alternative : drop.alternatives) flags.push_back(alternative.flag);
  }
  EXPECT_EQ(icons, (std::vector<int>{5, 26, 27, 27, 4, 28, 23, 24, 25, 22, 9, 2, 15, 16, 17, 11}));
  std::vector<std::string> expected;
  // Seventeen flags come from sixteen rules: the rule at index 5, for icon 28, has two
  // alternatives and gives both obj_hit6 and obj_hit7.
  for (int hit : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 21}) {
    expected.push_back("obj_hit" + std::to_string(hit));
  }
  EXPECT_EQ(flags, expected);
  EXPECT_EQ(rules.drops[5].alternatives.size(), 2u);
  EXPECT_TRUE(rules.drops[0].alternatives[0].gate.empty());
  EXPECT_TRUE(rules.drops[15].alternatives[0].gate.empty());
}

TEST_F(Level01Drops, SecondSkullOpensTheHolderInTheSameRelease) {
  RuleRunner runner(rules, host);
  host.scene = "main4";
  host.clips = {{"zm6/s1", 1}, {"zm6/s2", 1}};
  host.touched = {"zm6/s2"};
  EXPECT_EQ(runner.release(28), 1);
  // One skull alone leaves zm6 shut. The second release logs "play zm6 2" without any advance, so
  // the holder opens from that drop's own actions.
  EXPECT_EQ(log, (Log{"sound fit", "set obj_hit7", "drop used", "play zm6/s2 2"}));
  log.clear();
  host.touched = {"zm6/s1"};
  EXPECT_EQ(runner.release(28), 1);
  EXPECT_EQ(log, (Log{"sound fit", "set obj_hit6", "drop used", "play zm6/s1 2", "play zm6 2"}));
}

TEST_F(Level01Drops, LastPotionPoursOnceItsFollowUpRuns) {
  RuleRunner runner(rules, host);
  host.scene = "zoom21";
  host.clips = {{"zm8/s1", 1}, {"zm8/s2", 1}, {"zm8/s3", 1}};
  host.touched = {"zm8"};  // any part of the cauldron
  host.slots = {{21, 3}};
  for (int icon : {23, 24}) EXPECT_EQ(runner.release(icon), 1);
  advance(1000);  // two follow-ups, both find the group incomplete
  log.clear();
  EXPECT_EQ(runner.release(25), 1);
  // At 999 ms the pour must still be waiting, and one more millisecond brings it; together the two
  // steps pin the delay at exactly 1000 ms.
  advance(999);
  EXPECT_EQ(log, (Log{"sound fit", "set obj_hit10", "drop used", "play zm8/s3 2"}));
  advance(1);
  EXPECT_EQ(log, (Log{"sound fit", "set obj_hit10", "drop used", "play zm8/s3 2", "play zm8 2",
                      "remove 21"}));
}

TEST_F(Level01Drops, ButtonsSetTheBoardAfterTheLastOne) {
  RuleRunner runner(rules, host);
  host.scene = "zoom27";
  host.clips = {{"zm14/v1", 1}, {"zm14/v2", 1}, {"zm14/v3", 1}};
  host.touched = {"zm14"};
  // The buttons go in out of table order, which shows that the board reacts to the set being
  // complete and not to a particular button.
  for (int icon : {17, 15, 16}) {
    log.clear();
    EXPECT_EQ(runner.release(icon), 1);
    advance(100);
  }
  // Only the last button's follow-up finds all three in place.
  EXPECT_EQ(log.back(), "stop zm14 3");
  // The log is cleared at the start of each pass, so this counts the last pass alone.
  EXPECT_EQ(std::count(log.begin(), log.end(), "stop zm14 3"), 1);
}

}  // namespace
}  // namespace pelverine::framework::rules

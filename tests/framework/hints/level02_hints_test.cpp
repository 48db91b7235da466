// Level 2's hint lists, read from the level's own file: their sizes, and the
// hints that mend the lists' faults.

#include "level_hints_fixture.h"

namespace pelverine::framework::rules {
namespace {

using testing_support::flagsOf;

class Level02Hints : public testing_support::LevelHints {
 protected:
  void SetUp() override { load("level02"); }
};

TEST_F(Level02Hints, EveryViewButTheThreeSilentOnesHasItsList) {
  EXPECT_EQ(rules.hints.size(), 43u);
  for (const char* silent : {"zoom29", "zoom34", "zoom35"}) {
    EXPECT_FALSE(rules.hints.contains(silent)) << silent;
  }
  const std::map<std::string, std::size_t> rooms = {
      {"main1", 14}, {"main2", 15}, {"main3", 14}, {"main4", 15}, {"main5", 14}};
  for (const auto& [room, size] : rooms) {
    ASSERT_TRUE(rules.hints.contains(room)) << room;
    EXPECT_EQ(rules.hints.at(room).size(), size) << room;  // runs are in place once loaded
  }
  // The road to the hammer has 17 rows, one of them the red stones' two rules.
  const std::map<std::string, std::size_t> runs = {
      {"A2", 6}, {"E2", 9}, {"R2", 2}, {"V2", 18}, {"K2", 12}};
  for (const auto& [name, size] : runs) {
    ASSERT_TRUE(rules.hintRuns.contains(name)) << name;
    EXPECT_EQ(rules.hintRuns.at(name).size(), size) << name;
  }
}

// With the first red stone on the left owl and the second neither held nor
// found, the scarecrow's list sends the player to find it (the headstone's
// urn, scene marker 3 of the gate) rather than sell a hint on a stone the
// strip does not hold.
TEST_F(Level02Hints, TheScarecrowSendsForTheSecondStoneWhenNoneIsHeld) {
  const std::string road = "c1 t9 c4 t22 t10 t5 o1 c6 t23 t11 t24 t17 h1";
  host.flags = flagsOf(road);
  EXPECT_EQ(hintIn("zoom9"), "scene main4/3");
  host.slots = {{14, 1}};
  EXPECT_EQ(hintIn("zoom9"), "go main1, item 14 path 23");
}

}  // namespace
}  // namespace pelverine::framework::rules

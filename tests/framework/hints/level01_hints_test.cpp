// Level 1's hint lists, read from the level's own file: the hint each scene
// gives in a range of states.

#include "level_hints_fixture.h"

namespace pelverine::framework::rules {
namespace {

using testing_support::flagsOf;

class Level01Hints : public testing_support::LevelHints {
 protected:
  void SetUp() override { load("level01"); }
};

TEST_F(Level01Hints, ListsEveryScenesRulesAndTheDragPaths) {
  EXPECT_EQ(rules.hints.size(), 51u);
  EXPECT_FALSE(rules.hints.contains("zoom29"));
  ASSERT_TRUE(rules.hintRuns.contains("held"));
  EXPECT_EQ(rules.hintRuns.at("held").size(), 12u);
  std::size_t rooms = 0;
  std::size_t others = 0;
  for (const auto& [scene, list] : rules.hints) {
    for (const HintRule& rule : list) {
      const std::size_t count = rule.include.empty() ? 1 : rules.hintRuns.at(rule.include).size();
      (scene.starts_with("main") ? rooms : others) += count;
    }
    EXPECT_EQ(list.back().condition.kind, Condition::Kind::Always) << scene;
  }
  EXPECT_EQ(rooms, 110u);
  EXPECT_EQ(others, 345u);
  EXPECT_EQ(rules.paths.size(), 16u);
}

TEST_F(Level01Hints, EachSceneGivesItsHintInEachState) {
  const std::string rooms12 = "c1 c7 c15 t1 t2 t4 t5 t27 t28 t7 t6 h5 h11";
  const testing_support::HintCase cases[] = {
      {"main1", "", {}, {}, "scene main1/1"},
      {"main1", "c1", {}, {}, "scene main1/7"},
      {"main1", "c1 h1", {}, {}, "scene main1/30"},
      {"main1", "c1 c7 c15 t1 t2", {{1, 1}}, {}, "item 1"},
      {"main1", "c1 c7 c15 t1 t2 t4 t5", {{5, 3}}, {}, "item 5 path 11"},
      {"main1", "c1 c7 c15 t1 t2 t4 o1 t3 t8 c35", {{8, 2}}, {}, "nav 1 marked"},
      {"main2", rooms12.c_str(), {}, {}, "nav 1 marked"},
      {"main2", "t5 c1 c7 c15 t1 t2 t4 t27 t28 t7 t6 h5", {}, {}, "scene main2/10"},
      {"main2", "t5 t27", {}, {}, "scene main2/2"},
      {"main3", "t29 t26", {{26, 4}}, {}, "item 26 path 33"},
      {"main4", "t13 t21", {{28, 1}}, {}, "item 28 path 13"},
      {"main4", "t13 t21 t15 h6 h7", {}, {}, "scene main4/19"},
      {"main5", "t18 t17 p10 t20 t19 c17", {}, {}, "nav 4 marked"},
      {"zoom2", "", {}, {{"Symbol6_113", 2}}, "nav 10"},
      {"zoom2", "", {}, {{"Symbol6_113", 3}}, "scene main1/1"},
      {"zoom2", "c1", {}, {{"Symbol6_113", 3}}, "card 1"},
      {"zoom3", "c1 t27 t28", {{27, 1}}, {}, "item 27 path 29"},
      {"zoom4", "c1 t27 t28", {{27, 1}}, {}, "item 27 path 14"},
      {"zoom27", "", {{16, 1}, {15, 2}}, {}, "item 15 path 19"},
      {"zoom27", "", {{17, 4}}, {}, "item 17 path 19"},
      {"zoom27", "", {}, {}, "scene main4/25"},
      {"zoom20", "t29 c17 t30 h6", {{28, 1}}, {}, "go main4, item 28 path 13"},
      {"zoom20", "t29 c17 t30 h6 h7", {}, {}, "scene main4/19"},
      {"zoom21",
       "c28 t9 t12 t2 o3 t10 c1 t27 t28 h45 h2 t21 o4 c15 c14 t20 t29 c17 t30 h6 h7 "
       "c19 t18 t15 t13 o9 t16 t14 o8 p10 t17 t19 t23 t24 t25 h8 h9",
       {{25, 2}},
       {},
       "item 25 path 18"},
      {"iner2", "c7 t7 t5", {{5, 1}}, {}, "go main1, item 5 path 11"},
      {"iner3", "c7 t7 t5 h1 t3", {{3, 2}}, {}, "close, item 3"},
      {"iner13", "c1 t27 t28 t2", {{2, 1}}, {}, "item 2 path 20"},
      {"iner13", "c1 t27 t28 t2 h13 h45", {}, {}, "leave"},
      {"zoom29", "", {}, {}, "none"},
  };
  expectHints(cases);
}

// A puzzle that removes an item it used may do so before the item was ever
// inspected; the inspect rule must then give way to the next one.
TEST_F(Level01Hints, ItemRulesForItemsNoLongerHeldArePassedOver) {
  struct Case {
    const char* scene;
    const char* flags;
    const char* hint;
  };
  const Case cases[] = {
      {"main1", "c1 c7 c15 t1 t2", "scene main1/5"},  // item 1 used up unopened
      {"main1", "c1 t8", "scene main1/7"},            // clue 8 used up unread
      {"zoom22", "t14", "card 10"},                   // clue 14 used up unread
      {"iner5", "c1 t27 t28 t1", "scene main1/5"},    // close, item 1 skipped too
      {"main4", "t13 t21 t15 h6 h7 c19 t14 t16 t30 t11", "scene main4/41 marked"},
  };
  for (const Case& c : cases) {
    host.flags = flagsOf(c.flags);
    host.slots.clear();
    host.clips.clear();
    EXPECT_EQ(hintIn(c.scene), c.hint) << c.scene << " with " << c.flags;
  }
}

// A puzzle solved without its clue's close-up hides that close-up's hotspot,
// so the clue counts as seen once the puzzle is solved.
TEST_F(Level01Hints, CluesOfSolvedPuzzlesCountAsSeen) {
  struct Case {
    const char* scene;
    const char* flags;
    const char* hint;
  };
  const Case cases[] = {
      {"main1", "p1", "scene main1/7"},
      {"main3", "t29 p5", "scene main3/11"},
      {"zoom16", "c15 p7", "nav 29"},
      {"main4", "t13 t21 t15 h6 h7 p9", "scene main4/34"},
      {"main4", "t13 t21 t15 h6 h7", "scene main4/19"},  // unsolved: the clue is still shown
  };
  for (const Case& c : cases) {
    host.flags = flagsOf(c.flags);
    host.slots.clear();
    host.clips.clear();
    EXPECT_EQ(hintIn(c.scene), c.hint) << c.scene << " with " << c.flags;
  }
}

}  // namespace
}  // namespace pelverine::framework::rules

// Level 3's hint lists, read from the level's own file: their sizes once the
// shared runs are in place, the lists that end silently, and the rules that
// keep a hint from pointing at a spent item, a hidden hotspot or round in a
// loop.

#include "level_hints_fixture.h"

namespace pelverine::framework::rules {
namespace {

class Level03Hints : public testing_support::LevelHints {
 protected:
  void SetUp() override { load("level03"); }
};

TEST_F(Level03Hints, SizesOfTheListsAndTheRuns) {
  EXPECT_EQ(rules.hints.size(), 47u);
  EXPECT_FALSE(rules.hints.contains("zoom26"));
  const std::map<std::string, std::size_t> rooms = {
      {"main1", 21}, {"main2", 22}, {"main3", 26}, {"main4", 24}};
  for (const auto& [room, size] : rooms) {
    ASSERT_TRUE(rules.hints.contains(room)) << room;
    EXPECT_EQ(rules.hints.at(room).size(), size) << room;
  }
  const std::map<std::string, std::size_t> runs = {
      {"A3", 13}, {"bones", 8}, {"book", 3}, {"opener", 14}, {"progression", 29}};
  for (const auto& [name, size] : runs) {
    ASSERT_TRUE(rules.hintRuns.contains(name)) << name;
    EXPECT_EQ(rules.hintRuns.at(name).size(), size) << name;
  }
  std::size_t silent = 0;
  for (const auto& [scene, list] : rules.hints) {
    if (list.back().condition.kind != Condition::Kind::Always) ++silent;
  }
  EXPECT_EQ(silent, 16u);
}

TEST_F(Level03Hints, EachSceneGivesItsHintInEachState) {
  const testing_support::HintCase cases[] = {
      // The lantern's switches turned on in two visits: the list leads to
      // the switch still off in this visit instead of sending the player to
      // the clock, whose list sends them back.
      {"zoom12", "p6a p6b", {}, {{"lantern/s1", 1}}, "nav 40"},
      {"zoom12", "p6a p6b", {}, {{"lantern/s1", 2}}, "nav 41"},
      {"zoom12", "p6a", {}, {{"lantern/s1", 2}}, "nav 41"},
      {"zoom13", "p6a p6b", {}, {}, "scene main2/14"},
      // Solving a lock hides its clue views, seen or not: the newel post's
      // plate is passed over for the painting's cloth.
      {"main1", "t32 t33 p4", {}, {}, "scene main1/4"},
  };
  expectHints(cases);
}

}  // namespace
}  // namespace pelverine::framework::rules

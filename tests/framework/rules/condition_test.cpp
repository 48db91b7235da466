// Conditions: each form and operator against a small level state.

#include <gtest/gtest.h>

#include "fake_host.h"
#include "framework/rules/loader.h"
#include "framework/rules/runner.h"
#include "framework/rules/text_parser.h"

namespace pelverine::framework::rules {
namespace {

// The constructor loads three named conditions and sets up the fake host; eval then parses a text
// and asks a RuleRunner for its truth against that state.
class ConditionTest : public ::testing::Test {
 protected:
  ConditionTest() {
    LoadResult loaded = loadRules({{"conditions.yaml", R"(
conditions:
  both_skulls: h6 and h7
  ready: both_skulls and not p9
  opened: o3 or o4
)"}});
    // An EXPECT, because gtest's ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(loaded.errors.empty());
    rules = std::move(loaded.rules);
    // The parser is given these names so that it can take a word such as "ready" as a condition
    // and not as a flag.
    for (const auto& [name, named] : rules.conditions) names.insert(name);
    // Set: obj_taken7, obj_hit6, obj_hit7, open3, Clue1_saw, task1.
    for (const char* flag : {"obj_taken7", "obj_hit6", "obj_hit7", "open3", "Clue1_saw", "task1"}) {
      host.flags.insert(flag);
    }
    host.scene = "zoom8";
    host.clips = {{"zm6", 1}, {"zm8/s1", 2}};
    // Icon to slot: 15 in slot 2 comes before 16 in slot 4. Icon 28 has no slot, so it is not held
    // and "before" is false whichever side it stands on.
    host.slots = {{27, 1}, {15, 2}, {16, 4}};
  }

  bool eval(const std::string& text) {
    const Condition parsed = TextParser(names).condition(text, 1);
    return RuleRunner(rules, host).holds(parsed);
  }

  // Members are built in this order: the scheduler needs the clock, and the host needs the
  // scheduler and the log.
  time::ManualClock clock;
  time::Scheduler scheduler{clock};
  std::vector<std::string> log;
  testing::FakeHost host{scheduler, log};
  LevelRules rules;
  NameSet names;
};

TEST_F(ConditionTest, FormsAndOperatorsHaveTheirTruth) {
  struct Case {
    const char* text;
    bool expected;
  };
  // "ready" holds because both_skulls (h6 and h7) is true and p9 is not set. A step given for
  // zm8/s1 says nothing about its parent, so "zm8 at 1" is false. "not t7 or t8" reads as (not t7)
  // or t8 and is false; read as not (t7 or t8) it would be false too, so "not t8 and t7" is the
  // row beside it to compare.
  const Case cases[] = {
      // flags, written out and in shorthand
      {"obj_taken7", true},
      {"t7", true},
      {"t8", false},
      {"c1", true},
      {"Clue1_saw", true},
      {"c2", false},
      {"h6", true},
      {"o3", true},
      {"p9", false},
      {"task1", true},
      // inventory
      {"holds 27", true},
      {"holds 28", false},
      {"icon 15 before 16", true},
      {"icon 16 before 15", false},
      {"icon 27 before 28", false},  // 28 not held
      {"icon 28 before 27", false},
      // clips: nested paths; a clip not on the shown scene is at no step
      {"zm6 at 1", true},
      {"zm6 at 2", false},
      {"zm8/s1 at 2", true},
      {"zm8 at 1", false},
      {"mm at 1", false},
      // the shown scene
      {"scene is zoom8", true},
      {"scene is main1", false},
      // named conditions, also inside others
      {"both_skulls", true},
      {"ready", true},
      {"ready and p9", false},
      {"not opened", false},
      // not binds tighter than and, and tighter than or
      {"not t8 and t7", true},
      {"not (t8 and t7)", true},
      {"not t7 or t8", false},
      {"t8 and t7 or h6", true},  // (t8 and t7) or h6
      {"t8 and (t7 or h6)", false},
      {"h6 or t8 and p9", true},  // h6 or (t8 and p9)
      {"(h6 or t8) and p9", false},
      {"not not t7", true},
      {"((t7))", true},
      {"t7 and h6 and h7 and o3 and c1", true},
      {"t8 or p9 or c2 or o4", false},
      {"not (holds 28 or zm6 at 2) and scene is zoom8", true},
      {"else", true},
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.text), c.expected) << c.text;
}

// A shorthand is one of the letters t, h, p, o or c, a number, and at most one letter after it,
// which stays with the number: c11a becomes Clue11a_saw. Anything else comes back unchanged, such
// as t7ab with two trailing letters or ta with no number.
TEST_F(ConditionTest, ShorthandExpandsOnlyLetterAndNumber) {
  EXPECT_EQ(expandFlagName("t12"), "obj_taken12");
  EXPECT_EQ(expandFlagName("h45"), "obj_hit45");
  EXPECT_EQ(expandFlagName("p3"), "puzzlesolved3");
  EXPECT_EQ(expandFlagName("o15"), "open15");
  EXPECT_EQ(expandFlagName("c35"), "Clue35_saw");
  EXPECT_EQ(expandFlagName("p6a"), "puzzlesolved6a");
  EXPECT_EQ(expandFlagName("c11a"), "Clue11a_saw");
  for (const char* kept : {"task1", "t", "x7", "t7ab", "ta", "open15"})
    EXPECT_EQ(expandFlagName(kept), kept);
}

// The conditions first, second and third form a ring, and each of them gets its own error at its
// own line; a "not" or an "or" on the way does not break the ring. The condition fine is outside
// it and draws none.
TEST(NamedConditions, CyclesAreErrorsAtTheirDefinitions) {
  const LoadResult loaded = loadRules({{"a.yaml", R"(conditions:
  first: second and t1
  second: not third
  third: first or h2
  alone: alone
  fine: t3
)"}});
  std::vector<std::string> texts;
  for (const RuleError& error : loaded.errors) texts.push_back(error.text());
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "a.yaml:2: condition 'first' depends on itself",
                       "a.yaml:3: condition 'second' depends on itself",
                       "a.yaml:4: condition 'third' depends on itself",
                       "a.yaml:5: condition 'alone' depends on itself",
                   }));
}

// The file that uses "ready" is given before the one that defines it, so names must be known from
// all files before hints are parsed. The hint keeps the name as a reference instead of a copy of
// h6 and h7.
TEST(NamedConditions, AreSharedAcrossFiles) {
  const LoadResult loaded = loadRules({
      {"hints.yaml", "hints:\n  zoom1:\n    - ready -> card 1\n    - else leave\n"},
      {"conditions.yaml", "conditions:\n  ready: h6 and h7\n"},
  });
  ASSERT_TRUE(loaded.errors.empty());
  const Condition& used = loaded.rules.hints.at("zoom1").front().condition;
  EXPECT_EQ(used.kind, Condition::Kind::Named);
  EXPECT_EQ(used.name, "ready");
}

}  // namespace
}  // namespace pelverine::framework::rules

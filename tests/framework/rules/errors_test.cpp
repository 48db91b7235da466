// Faulty rule tables: each fault is reported with its file, line and what is
// missing, all at once and in order.

#include <gtest/gtest.h>

#include "framework/rules/loader.h"
#include "framework/rules/vocabulary.h"

namespace pelverine::framework::rules {
namespace {

// The level that the rule tables are checked against. It is kept small so that a number just past
// its contents is a fault; adding an entry here can turn an expected error in the cases below into
// a valid rule.
LevelVocabulary smallLevel() {
  LevelVocabulary level;
  level.flags = {"obj_taken1",    "obj_taken2", "obj_hit1",  "obj_hit2",
                 "puzzlesolved1", "open1",      "Clue1_saw", "task1"};
  // Picked up, solved or seen by the level itself; obj_hit2 and open1 only
  // by rules, when rules set them.
  level.settableFlags = {"obj_taken1", "obj_taken2", "puzzlesolved1", "Clue1_saw", "task1"};
  level.scenes = {"main1", "zoom1"};
  // The number is the clip's step count and the list holds its step names: zm1 accepts "from open"
  // but not "from shut" or step 31, and zm1/s1 has no step 3.
  level.clips = {{"zm1", ClipInfo{30, {"open"}}}, {"zm1/s1", ClipInfo{2, {}}}};
  level.elements = {"zoom1", "zom1", "zm2"};
  // An element can exist and still be refused: zm2 is placed in zoom1 alone, so a drop on it in
  // main1 fails for that scene, while zm3, listed nowhere, fails for the whole level.
  level.sceneElements = {{"main1", {"zoom1", "zom1", "zm1", "zm1/s1"}}, {"zoom1", {"zm2"}}};
  // Icon numbers 6 and 9 in the cases lie beyond this count.
  level.iconCount = 5;
  // Markers belong to one scene. Marker 7 exists in zoom1, yet main1/7 is an error, and the
  // navigation markers below work the same way.
  level.sceneMarkers = {{"main1", {1, 2}}, {"zoom1", {7}}};
  level.navMarkers = {{"main1", {10}}, {"zoom1", {11}}};
  // A leave hint needs its view listed here, so "else leave" is valid in main1 and a fault in
  // zoom1.
  level.leaveViews = {"main1"};
  level.pathSteps = {11};
  level.cards = {1};
  level.puzzles = {1};
  level.objects = {1, 2};
  level.sounds = {"fit"};
  return level;
}

// Runs one rule text through both stages, loading and then checking against the level, and returns
// the error texts. It stops after loading if that failed, so a notation fault is never mixed with
// missing references that may follow from it.
std::vector<std::string> errorsOf(const std::string& text) {
  LoadResult loaded = loadRules({{"rules.yaml", text}});
  std::vector<RuleError> errors = loaded.errors;
  if (errors.empty()) errors = validateRules(loaded.rules, smallLevel());
  std::vector<std::string> texts;
  texts.reserve(errors.size());
  for (const RuleError& error : errors) texts.push_back(error.text());
  return texts;
}

// Each text is built to hold exactly one fault, with everything else in it valid for smallLevel.
// An unrelated error, a second report of the same fault or a changed word fails the case.
TEST(RuleErrors, EachBadRuleNamesItsLineAndReason) {
  struct Case {
    const char* rules;
    const char* error;
  };
  const Case cases[] = {
      // notation
      {"hints:\n  main1:\n    - not -> card 1\n",
       "rules.yaml:3: expected a flag, a condition or a test, found '->'"},
      {"hints:\n  main1:\n    - (t1 and t2 -> card 1\n", "rules.yaml:3: expected ')', found '->'"},
      {"hints:\n  main1:\n    - t1 card 1\n", "rules.yaml:3: expected '->', found 'card'"},
      {"hints:\n  main1:\n    - t1 -> cards 1\n",
       "rules.yaml:3: expected a hint: scene, card, item, nav or leave"},
      {"hints:\n  main1:\n    - t1 -> scene main1\n",
       "rules.yaml:3: expected SCENE/MARKER after 'scene', found 'main1'"},
      {"hints:\n  main1:\n    - else leave\n    - t1 -> card 1\n",
       "rules.yaml:3: 'else' may only be the last rule of 'main1'"},
      {"hints:\n  main1:\n    - t1 and else -> card 1\n",
       "rules.yaml:3: 'else' stands alone, as a list's last rule"},
      {"start:\n  - jump zm1\n", "rules.yaml:2: unknown action 'jump'"},
      {"start:\n  - play zm1 29\n", "rules.yaml:2: expected 'from', found '29'"},
      {"start:\n  - after soon: lock\n",
       "rules.yaml:2: expected a delay in milliseconds after 'after', found 'soon'"},
      {"start:\n  - if t1 lock\n", "rules.yaml:2: expected ':', found 'lock'"},
      {"start:\n  - run nowhere\n", "rules.yaml:2: no run named 'nowhere'"},
      {"runs:\n  loop:\n    - run loop\n", "rules.yaml:3: run 'loop' runs itself"},
      {"hints:\n  main1:\n    - include held\n", "rules.yaml:3: no shared run named 'held'"},
      {"shared:\n  a:\n    - include a\n", "rules.yaml:3: shared run 'a' includes itself"},
      {"shared:\n  a:\n    - include b\n  b:\n    - include a\n",
       "rules.yaml:5: shared run 'a' includes itself"},
      {"shared:\n  a: [t1 -> card 1, t2 -> card 2]\nhints:\n  main1:\n    - include a 2 without "
       "1\n",
       "rules.yaml:5: rule 1 of shared run 'a' is not among the rules taken"},
      {"shared:\n  a: [t1 -> card 1]\nhints:\n  main1:\n    - include a back 1\n",
       "rules.yaml:5: rule 1 of shared run 'a' is not an item hint given in its own view, to go "
       "back first"},
      {"hints:\n  main1:\n    - include a without\n",
       "rules.yaml:3: expected a rule number after 'without' at the end"},
      {"drops:\n  - drop 1 in main1 sets h1: lock\n", "rules.yaml:2: expected 'on', found 'sets'"},
      {"drops:\n  - drop 1 in main1 first of: lock\n",
       "rules.yaml:2: 'first of' is followed by a list of alternatives"},
      {"paths:\n  - item 1 in main1 -> 11\n", "rules.yaml:2: expected 'path', found '11'"},
      {"pathPoints:\n  11: [640]\n", "rules.yaml:2: a path point is [X, Y] in stage units"},
      {"pathPoints:\n  11: [640, 900]\n",
       "rules.yaml:2: a path point lies on the stage, within 1280 by 720"},
      {"hints:\n  main1:\n    - t1 -> card 1 ;\n", "rules.yaml:3: unexpected character ';'"},
      {"levers:\n  - lock\n", "rules.yaml:1: unknown section 'levers'"},
      {"start: [lock\n", "rules.yaml:2: end of sequence flow not found"},
      // references to what the level lacks
      {"hints:\n  main1:\n    - t1 -> scene main9/1\n",
       "rules.yaml:3: no scene 'main9' in this level"},
      {"hints:\n  main1:\n    - t1 -> scene main1/7\n",
       "rules.yaml:3: no scene marker '7' in 'main1'"},
      {"hints:\n  main1:\n    - t1 -> card 4\n", "rules.yaml:3: no card '4' in this level"},
      {"hints:\n  main1:\n    - t1 -> nav 11\n",
       "rules.yaml:3: no navigation marker '11' in 'main1'"},
      {"hints:\n  zoom1:\n    - t1 -> go main1, nav 11\n",
       "rules.yaml:3: no navigation marker '11' in 'main1'"},
      {"shared:\n  out:\n    - t1 -> nav 10\nhints:\n  zoom1:\n    - include out\n",
       "rules.yaml:3: no navigation marker '10' in 'zoom1'"},
      {"hints:\n  zoom1:\n    - else leave\n",
       "rules.yaml:3: no way out in 'zoom1' for a leave hint to glow"},
      {"hints:\n  main1:\n    - t1 -> item 9\n", "rules.yaml:3: no icon '9' in this level"},
      {"hints:\n  main1:\n    - t1 -> item 2 path 12\n",
       "rules.yaml:3: no drag path '12' in this level"},
      {"hints:\n  main1:\n    - t9 -> card 1\n",
       "rules.yaml:3: no flag 'obj_taken9' in this level"},
      {"hints:\n  main1:\n    - mm at 1 -> card 1\n", "rules.yaml:3: no clip 'mm' in this level"},
      {"hints:\n  main1:\n    - t1 -> go zoom7, item 1\n",
       "rules.yaml:3: no scene 'zoom7' in this level"},
      {"hints:\n  zoom9:\n    - t1 -> card 1\n", "rules.yaml:2: no scene 'zoom9' in this level"},
      {"start:\n  - play zm1 from shut\n", "rules.yaml:2: no step 'zm1 shut' in this level"},
      {"start:\n  - play zm1/s1 from 3\n", "rules.yaml:2: no step 'zm1/s1 3' in this level"},
      {"start:\n  - hide zom2\n", "rules.yaml:2: no element 'zom2' in this level"},
      {"start:\n  - sound clang\n", "rules.yaml:2: no sound 'clang' in this level"},
      {"start:\n  - if holds 6: give 1\n", "rules.yaml:2: no icon '6' in this level"},
      {"solved:\n  2: [lock]\n", "rules.yaml:2: no puzzle '2' in this level"},
      {"pickups:\n  3:\n    after: [lock]\n", "rules.yaml:3: no object '3' in this level"},
      {"clips:\n  zm1:\n    31: [lock]\n", "rules.yaml:3: no step 'zm1 31' in this level"},
      {"drops:\n  - drop 1 in zoom3 on zm1 sets h1: lock\n",
       "rules.yaml:2: no scene 'zoom3' in this level"},
      {"drops:\n  - drop 1 in main1 on zm3 sets h1: lock\n",
       "rules.yaml:2: no element 'zm3' in this level"},
      {"drops:\n  - drop 1 in main1 on zm2 sets h1: lock\n",
       "rules.yaml:2: no element 'zm2' in 'main1'"},
      {"drops:\n  - drop 1 in main1 on zm1 gate zm1/s2 sets h1: lock\n",
       "rules.yaml:2: no clip 'zm1/s2' in this level"},
      {"paths:\n  - item 1 in main1 zoom2 -> path 11\n",
       "rules.yaml:2: no scene 'zoom2' in this level"},
      // hint, drop and path conditions on flags nothing sets
      {"hints:\n  main1:\n    - not o1 -> card 1\n",
       "rules.yaml:3: condition on flag 'open1', which nothing sets"},
      {"drops:\n  - drop 1 in main1 on zm1 sets h1 if o1: lock\n",
       "rules.yaml:2: condition on flag 'open1', which nothing sets"},
      {"paths:\n  - item 1 in main1 if not o1 -> path 11\n",
       "rules.yaml:2: condition on flag 'open1', which nothing sets"},
      {"conditions:\n  lid: o1\nhints:\n  main1:\n    - lid -> card 1\n",
       "rules.yaml:5: condition 'lid' reads flag 'open1', which nothing sets"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> errors = errorsOf(c.rules);
    // Compares the whole list, so the expected error must also be the only one.
    EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.rules;
  }
}

// Both flags exist in the level but are missing from its settableFlags, so these hints are valid
// only because rules set them: obj_hit2 through the drop's "sets", open1 through an action nested
// under "after". The check must look inside delayed actions, or the hint on o1 would be refused as
// a flag which nothing sets.
TEST(RuleErrors, FlagsThatRulesSetMayBeTested) {
  // obj_hit2 and open1 are set only by rules: a drop, a clip step and a delayed action.
  const char* rules = R"(drops:
  - drop 2 in main1 on zm1 sets h2:
      - after 10: set o1
hints:
  main1:
    - not h2 -> card 1
    - o1 -> nav 10
    - else leave
)";
  // The empty list also covers the other references: card 1, navigation marker 10 and the leave
  // hint are all valid in main1.
  EXPECT_EQ(errorsOf(rules), std::vector<std::string>{});
}

// Unlike errorsOf, this checks the rules against the level even though loading found faults. The
// unknown action in a.yaml must not hide the missing sound on the line above it, so rules that did
// load are kept beside a faulty one.
TEST(RuleErrors, ComeAllAtOnceSortedByFileAndLine) {
  LoadResult loaded = loadRules({
      {"b.yaml", "hints:\n  main1:\n    - t1 -> card 7\n    - t9 -> card 1\n"},
      {"a.yaml", "start:\n  - sound clang\n  - bogus\n"},
      {"c.yaml", "start: [set t1]\n"},
  });
  // Starts with the loading faults, here the unknown action and the second "start"; the loop below
  // adds the three missing references.
  std::vector<RuleError> errors = loaded.errors;
  for (RuleError& error : validateRules(loaded.rules, smallLevel())) errors.push_back(error);
  // Needed because the list is still grouped by stage and the files were given as b, a, c. Sorting
  // puts a.yaml:2, found by the second stage, ahead of a.yaml:3, found by the first.
  sortErrors(errors);
  std::vector<std::string> texts;
  texts.reserve(errors.size());
  for (const RuleError& error : errors) texts.push_back(error.text());
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "a.yaml:2: no sound 'clang' in this level",
                       "a.yaml:3: unknown action 'bogus'",
                       "b.yaml:3: no card '7' in this level",
                       "b.yaml:4: no flag 'obj_taken9' in this level",
                       "c.yaml:1: 'start' is defined twice (first in a.yaml)",
                   }));
}

}  // namespace
}  // namespace pelverine::framework::rules

// The kind registry: dispatch on `kind`, faults for unknown kinds and
// malformed maps, and the flags each kind reports to the pack checker.

#include <gtest/gtest.h>

#include "puzzle_fixture.h"

namespace pelverine::framework::puzzles {
namespace {

// Kind names compare as an ordered list. Each malformed entry is matched by substring, so a
// further fault in the same text would not fail its case.
TEST(PuzzleRegistry, DispatchesOnKindAndNamesWhatItCannotLoad) {
  const PuzzleRegistry registry = standardPuzzleKinds();
  EXPECT_EQ(registry.kinds(), (std::vector<std::string>{"DialLock", "OrderedPressPad",
                                                        "PathGridPuzzle", "PatternRoundsBoard",
                                                        "PressSequenceLock", "TokenSwapPuzzle"}));

  const auto lock = loadPuzzle(
      "kind: DialLock\nflag: 6\nform: buttoned\nsteps: 8\ndials: 5\ntarget: [2, 5]\n"
      "precondition: [obj_taken12]\ncover: {flag: open12}\nsockets: []\n");
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(lock->kind(), "DialLock");
  // The puzzle's own flag is both written and read: flag 6 becomes puzzlesolved6 in both lists,
  // beside the cover's open12 here and the precondition's obj_taken12 below. Order counts, since
  // vectors compare element by element.
  EXPECT_EQ(lock->writes(), (std::vector<std::string>{"puzzlesolved6", "open12"}));
  EXPECT_EQ(lock->reads(), (std::vector<std::string>{"puzzlesolved6", "obj_taken12"}));

  struct Case {
    const char* yaml;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"kind: SlidingPicture\nflag: 1\n",
       "puzzles.yaml:1: unknown puzzle kind 'SlidingPicture'; known kinds: DialLock, "
       "OrderedPressPad, PathGridPuzzle, PatternRoundsBoard, PressSequenceLock, TokenSwapPuzzle"},
      {"flag: 1\n", "puzzles.yaml:1: missing 'kind'"},
      {"- DialLock\n", "puzzles.yaml:1: a puzzle must be a map of fields"},
      {"kind: DialLock\nflag: 1\nform: direct\nsteps: 3\ndials: 3\ntarget: [2]\n"
       "cover: {flag: open1, shut: yes}\n",
       "puzzles.yaml:7: unknown field 'shut'"},
  };
  for (const Case& c : cases) {
    const std::string faults = loadFaults(c.yaml);
    EXPECT_NE(faults.find(c.expected), std::string::npos)
        << "expected: " << c.expected << "\ngot: " << faults;
  }
}

TEST(PuzzleRegistry, PuzzleFileKeepsGoodPuzzlesAndNamesTheBadOnes) {
  const std::string text =
      "Symbol65_170:\n"
      "  {kind: DialLock, flag: 8, form: direct, steps: 3, dials: 6, target: [6, 2]}\n"
      "Symbol65copy_226:\n"
      "  {kind: DialLock, flag: 8, form: direct, steps: 3, dials: 6, target: [7, 2]}\n";
  DataErrors errors;
  const PuzzlesBySymbol puzzles =
      loadPuzzleFile(standardPuzzleKinds(), text, "puzzles.yaml", errors);
  EXPECT_EQ(puzzles.size(), 1u);
  EXPECT_TRUE(puzzles.contains("Symbol65_170"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text(),
            "puzzles.yaml:4: Symbol65copy_226: dial 1 has 6 steps and cannot show its target "
            "step 7");

  // Emptied so that the count of one below speaks for the broken text alone. The unclosed list
  // must come back as an empty map and a fault, not as an exception; its line need only be
  // positive.
  errors.clear();
  EXPECT_TRUE(loadPuzzleFile(standardPuzzleKinds(), "a: [1,\n", "broken.yaml", errors).empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].file, "broken.yaml");
  EXPECT_GT(errors[0].line, 0);
}

}  // namespace
}  // namespace pelverine::framework::puzzles

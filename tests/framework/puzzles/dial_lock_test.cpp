// Dial locks: stepping without wrap-round, the combination and its
// precondition, covers, the success each form asks for, and data faults.

#include <gtest/gtest.h>

#include "framework/puzzles/dial_lock.h"
#include "puzzle_fixture.h"

namespace pelverine::framework::puzzles {
namespace {

// Three direct dials of 3 steps each; combination 2, 3, 1; needs item 1.
constexpr const char* kDirectLock = R"(
kind: DialLock
flag: 2
form: direct
steps: 7
dials: 3
target: [2, 3, 1]
precondition: [obj_taken1]
items: [1]
reveals: [4]
)";

// The cast to a reference throws std::bad_cast if the puzzle is of another kind. The result refers
// into the puzzle passed in, so ask for it again after a puzzle is rebuilt.
DialLock& asDial(Puzzle& puzzle) { return dynamic_cast<DialLock&>(puzzle); }

TEST(DialLock, TapsStepDialsForwardWithoutWrapping) {
  struct Case {
    const char* name;
    std::vector<std::string> taps;
    // Expected steps once all taps are made, with dial 1 at index 0. Dials start on 1, so 2, 3, 1
    // takes one tap on s1, two on s2 and none on s3.
    std::vector<int> steps;
    bool solved;
  };
  // With wrap-round, four taps on s2 would go 2, 3, 1, 2 and the third case would not open.
  // Without it they go 2, 3, 3, 3. Each solving case must end on the tap that solves, because a
  // solved lock no longer takes taps and the reached check below would fail.
  const std::vector<Case> cases = {
      {"the combination opens", {"s1", "s2", "s2"}, {2, 3, 1}, true},
      {"in any order", {"s2", "s1", "s2"}, {2, 3, 1}, true},
      {"a dial on its last step stays there", {"s2", "s2", "s2", "s2", "s1"}, {2, 3, 1}, true},
      {"an overshot dial never comes back round",
       {"s1", "s1", "s1", "s1", "s2", "s2"},
       {3, 3, 1},
       false},
      {"elements that are not dials do nothing", {"s0", "s4", "m1", "mc", "s"}, {1, 1, 1}, false},
  };
  const auto definition = loadPuzzle(kDirectLock);
  ASSERT_NE(definition, nullptr);
  Data data(puzzleLayout());
  data.setFlag("obj_taken1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The definition is shared between cases, but dial positions belong to the puzzle, so each
    // case needs a fresh one.
    const auto puzzle = definition->create(data);
    bool solved = false;
    for (const std::string& element : c.taps) {
      const Response response = puzzle->input(tap(element), data);
      // A dial already on its last step still counts as reached and still sounds, although the tap
      // does not move it.
      const bool isDial = element == "s1" || element == "s2" || element == "s3";
      EXPECT_EQ(response.reached, isDial);
      EXPECT_EQ(response.sound, isDial ? "but2" : "");
      // Success comes with the response to the solving tap, so it is gathered over the whole run.
      solved = solved || response.success.has_value();
    }
    EXPECT_EQ(solved, c.solved);
    for (int dial = 1; dial <= 3; ++dial) {
      EXPECT_EQ(asDial(*puzzle).dialStep(dial), c.steps[static_cast<std::size_t>(dial - 1)]);
    }
  }
}

TEST(DialLock, RightCombinationWithoutPreconditionDoesNothingAndReentryResets) {
  const auto definition = loadPuzzle(kDirectLock);
  ASSERT_NE(definition, nullptr);
  Data data(puzzleLayout());
  auto puzzle = definition->create(data);
  // These taps bring the dials to 2, 3, 1, so the missing obj_taken1 is all that keeps the lock
  // shut.
  EXPECT_FALSE(feed(*puzzle, {tap("s1"), tap("s2"), tap("s2")}, data));
  EXPECT_EQ(puzzle->phase(), Phase::kPlaying);

  // The precondition met elsewhere: the dials still show the combination, but
  // only a check after a tap opens, and any tap moves a dial off it.
  data.setFlag("obj_taken1");
  // This tap does run the check with the precondition met, but it has first moved dial 3 from 1 to
  // 2, and 2, 3, 2 is not the combination.
  EXPECT_FALSE(feed(*puzzle, {tap("s3")}, data));
  EXPECT_EQ(asDial(*puzzle).dialStep(3), 2);

  // Showing the scene again puts every dial back on step 1.
  puzzle = definition->create(data);
  for (int dial = 1; dial <= 3; ++dial) EXPECT_EQ(asDial(*puzzle).dialStep(dial), 1);
  EXPECT_TRUE(feed(*puzzle, {tap("s1"), tap("s2"), tap("s2")}, data));
}

TEST(DialLock, SuccessFollowsTheFormAndStepLayout) {
  struct Case {
    const char* name;
    // Appended to the common fields below, so each case supplies its own form and step count and,
    // where needed, a cover or lock setting.
    const char* yaml;
    bool lockInput;
    int puzzleStep;
    // The opening step is the one after the step the puzzle shows on: 2 after 1, or 3 after 2 when
    // a cover takes step 1.
    int openingStep;
  };
  const std::vector<Case> cases = {
      {"direct dials lock input", "form: direct\nsteps: 9\n", true, 1, 2},
      {"buttoned dials leave input open", "form: buttoned\nsteps: 7\n", false, 1, 2},
      {"a covered lock opens from step 3", "form: buttoned\nsteps: 10\ncover: {flag: open10}\n",
       false, 2, 3},
      {"direct dials under a cover", "form: direct\nsteps: 11\ncover: {flag: open5}\n", true, 2, 3},
      {"a two-step clip only shows step 2", "form: direct\nsteps: 2\n", true, 1, 2},
      // The level's own wait and lock replace the form's.
      {"a lock may keep input open", "form: direct\nsteps: 9\nlocksInput: false\n", false, 1, 2},
      {"a lock may lock input", "form: buttoned\nsteps: 9\nlocksInput: true\n", true, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A single number under dials is the steps of each dial, and the target's length gives the
    // number of dials. This is two dials of 9 steps, not nine dials.
    const auto definition = loadPuzzle(std::string{"kind: DialLock\nflag: 4\ndials: 9\n"} +
                                       "target: [3, 9]\nitems: [7, 8]\n" + c.yaml);
    ASSERT_NE(definition, nullptr);
    Data data(puzzleLayout());
    const auto puzzle = definition->create(data);
    // For the covered cases the solving inputs have to open the cover too, since the dials cannot
    // be reached before that.
    const std::optional<Success> success = feed(*puzzle, definition->solvingInputs(), data);
    ASSERT_TRUE(success);
    EXPECT_EQ(success->solvedFlag, "puzzlesolved4");
    EXPECT_EQ(success->removeItems, (std::vector<int>{7, 8}));
    EXPECT_EQ(success->lockInput, c.lockInput);
    EXPECT_EQ(success->flagDelay, Milliseconds{0}) << "a lock writes its flag at success";
    EXPECT_EQ(success->openingDelay, Milliseconds{200});
    EXPECT_EQ(success->openingStep, c.openingStep);
    // The same lock with a delay of its own: 500 replaces the 200 checked above, and the input
    // lock must stay as the form or level set it.
    const auto delayed = loadPuzzle(std::string{"kind: DialLock\nflag: 4\ndials: 9\n"} +
                                    "target: [3, 9]\ndelay: 500\n" + c.yaml);
    ASSERT_NE(delayed, nullptr);
    // The created puzzle is a temporary that is gone after this statement, so the success is held
    // by value.
    const std::optional<Success> late =
        feed(*delayed->create(data), delayed->solvingInputs(), data);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->openingDelay, Milliseconds{500});
    EXPECT_EQ(late->lockInput, c.lockInput);
    // A lock solved during the visit is opening. The solved phase is for one built with its flag
    // already set, as a later test shows.
    EXPECT_EQ(puzzle->phase(), Phase::kOpening);
    EXPECT_EQ(definition->frame().puzzleStep(), c.puzzleStep);
    // Once solved, the dials take no more taps.
    EXPECT_FALSE(puzzle->input(tap("s1"), data).reached);
  }
}

TEST(DialLock, ButtonedFormStepsDialsThroughTheirButtons) {
  // A list under dials gives each dial its own number of steps, here 5 and 6. Button s2 moves dial
  // 2, which is shown by element m2.
  const auto definition = loadPuzzle(
      "kind: DialLock\nflag: 9\nform: buttoned\nsteps: 2\ndials: [5, 6]\ntarget: [5, 2]\n");
  ASSERT_NE(definition, nullptr);
  Data data(puzzleLayout());
  const auto puzzle = definition->create(data);
  EXPECT_FALSE(puzzle->input(tap("m1"), data).reached) << "the dial itself is not a button";
  EXPECT_TRUE(puzzle->input(tap("s2"), data).reached);
  EXPECT_EQ(asDial(*puzzle).dialStep(2), 2);
  EXPECT_EQ(asDial(*puzzle).dialElement(2), "m2");
  // The solution holds target steps, not tap counts: reaching 5 and 2 from 1 takes four taps and
  // one.
  EXPECT_EQ(definition->solution(), (std::vector<int>{5, 2}));
}

TEST(DialLock, CoverClosesAgainOnEveryVisitUnlessRemembered) {
  for (const bool remembered : {false, true}) {
    SCOPED_TRACE(remembered ? "remembered" : "not remembered");
    const auto definition = loadPuzzle(
        std::string{"kind: DialLock\nflag: 5\nform: buttoned\nsteps: 9\ndials: 6\n"} +
        "target: [6, 2]\ncover: {flag: open11, remembered: " + (remembered ? "true" : "false") +
        "}\n");
    ASSERT_NE(definition, nullptr);
    Data data(puzzleLayout());
    auto puzzle = definition->create(data);
    // The cover's flag is not set yet, so both variants start covered. The remembered setting
    // first matters at the second build.
    EXPECT_EQ(puzzle->phase(), Phase::kWaiting);
    EXPECT_FALSE(puzzle->input(tap("s1"), data).reached) << "the dials lie under the cover";

    const Response opened = puzzle->input(tap("mc"), data);
    EXPECT_EQ(opened.sound, "draw");
    EXPECT_TRUE(opened.hideHintMarkers);
    // The flag is reported in both variants. Whether it is remembered changes how a later build
    // reads it, not whether it is written.
    EXPECT_EQ(opened.setFlags, (std::vector<std::string>{"open11"}));
    EXPECT_EQ(puzzle->step(), 2);
    EXPECT_TRUE(puzzle->input(tap("s1"), data).reached);

    // The input call returns the flags to set and leaves the writing to its caller, so the test
    // stores them before building the next visit.
    for (const std::string& flag : opened.setFlags) data.setFlag(flag);
    puzzle = definition->create(data);
    EXPECT_EQ(puzzle->phase(), remembered ? Phase::kPlaying : Phase::kWaiting);
    // Dial 1 was moved to step 2 in the first visit. A remembered cover stays open, but the dial
    // positions are still lost.
    EXPECT_EQ(asDial(*puzzle).dialStep(1), 1);
  }
}

TEST(DialLock, SolvedLockIsBuiltOnItsFinalStep) {
  const auto definition = loadPuzzle(kDirectLock);
  ASSERT_NE(definition, nullptr);
  Data data(puzzleLayout());
  // The solved flag is enough by itself: obj_taken1, the lock's precondition, is left unset here.
  data.setFlag("puzzlesolved2");
  const auto puzzle = definition->create(data);
  EXPECT_EQ(puzzle->phase(), Phase::kSolved);
  EXPECT_EQ(puzzle->step(), 7);
  EXPECT_FALSE(puzzle->input(tap("s1"), data).reached);
  // Its dials stand at the combination that opened it, not back at 1.
  EXPECT_EQ(asDial(*puzzle).dialStep(1), 2);
  EXPECT_EQ(asDial(*puzzle).dialStep(2), 3);
  EXPECT_EQ(asDial(*puzzle).dialStep(3), 1);
}

TEST(DialLock, DataFaultsNameLineAndProblem) {
  struct Case {
    const char* yaml;
    const char* expected;
  };
  // Line numbers in the expected texts count from the kind line as 1, so a target in sixth place
  // is reported at 6. An all-1 target is refused because dials start on 1 and the lock would begin
  // at its combination. A cover moves the puzzle to step 2, so two steps leave none for the
  // opening.
  const std::vector<Case> cases = {
      {"kind: DialLock\nflag: 1\nform: direct\nsteps: 3\ndials: 3\n",
       "puzzles.yaml:1: missing 'target'"},
      {"kind: DialLock\nflag: 1\nform: direct\nsteps: 3\ndials: 3\ntarget: [2, 4]\n",
       "puzzles.yaml:6: dial 2 has 3 steps and cannot show its target step 4"},
      {"kind: DialLock\nflag: 1\nform: direct\nsteps: 3\ndials: 3\ntarget: [1, 1]\n",
       "puzzles.yaml:6: every target step is 1"},
      {"kind: DialLock\nflag: 1\nform: direct\nsteps: 3\ndials: [3]\ntarget: [2, 2]\n",
       "puzzles.yaml:5: 'dials' lists 1 dials but 'target' 2"},
      {"kind: DialLock\nflag: 1\nform: sideways\nsteps: 3\ndials: 3\ntarget: [2]\n",
       "puzzles.yaml:3: 'form' is 'sideways'"},
      {"kind: DialLock\nflag: 1\nform: direct\nsteps: 3\ndials: 3\ntarget: [2]\ncolour: red\n",
       "puzzles.yaml:7: unknown field 'colour'"},
      {"kind: DialLock\nflag: 1\nform: direct\nsteps: 2\ndials: 3\ntarget: [2]\n"
       "cover: {flag: open1}\n",
       "puzzles.yaml:4: 'steps' is 2, but the puzzle shows on step 2"},
      {"kind: DialLock\nflag: 1\nform: direct\nsteps: 3\ndials: 3\ntarget: [2]\n"
       "cover: {flag: open1}\nsockets: [obj_hit1]\n",
       "puzzles.yaml:7: a puzzle has a cover or sockets, not both"},
      {"kind: DialLock\nflag: many\nform: direct\nsteps: 3\ndials: 3\ntarget: [2]\n",
       "puzzles.yaml:2: 'flag' must be a whole number"},
      {"kind: DialLock\nflag: 1\nform: direct\nsteps: 3\ndials: 2\ntarget: [2]\n"
       "flagsAt: [{dial: 1, step: 3, flag: open1}]\n",
       "puzzles.yaml:7: 'step' is 3, outside 1 to 2"},
  };
  for (const Case& c : cases) {
    // The expected text may stand anywhere in the report, so further faults beside it do not fail
    // the case.
    EXPECT_NE(loadFaults(c.yaml).find(c.expected), std::string::npos)
        << "expected: " << c.expected << "\ngot: " << loadFaults(c.yaml);
  }
}

TEST(DialLock, ASwitchPairMarksEachSwitchTurnedOnAndOpensWithBoth) {
  // A dial of two steps works as a switch, with 1 as off and 2 as on. Since dials do not wrap, a
  // switch turned on stays on for the visit.
  const auto definition = loadPuzzle(R"(
kind: DialLock
flag: 6
form: direct
steps: 2
dials: 2
target: [2, 2]
flagsAt:
  - {dial: 1, step: 2, flag: puzzlesolved6a}
  - {dial: 2, step: 2, flag: puzzlesolved6b}
)");
  ASSERT_NE(definition, nullptr);
  // The solved flag comes first, then the marks in the order flagsAt lists them.
  EXPECT_EQ(definition->writes(),
            (std::vector<std::string>{"puzzlesolved6", "puzzlesolved6a", "puzzlesolved6b"}));
  DataLayout layout = puzzleLayout();
  layout.extraFlags = {"puzzlesolved6a", "puzzlesolved6b"};
  Data data(layout);

  // One switch on in a visit marks it; a second tap on it writes nothing more.
  auto puzzle = definition->create(data);
  Response response = puzzle->input(tap("s1"), data);
  EXPECT_EQ(response.setFlags, std::vector<std::string>{"puzzlesolved6a"});
  EXPECT_FALSE(response.success);
  data.setFlag("puzzlesolved6a");
  EXPECT_TRUE(puzzle->input(tap("s1"), data).setFlags.empty());

  // The next visit starts with both off, the mark kept: both must be on at once.
  puzzle = definition->create(data);
  EXPECT_EQ(asDial(*puzzle).dialStep(1), 1);
  response = puzzle->input(tap("s2"), data);
  EXPECT_EQ(response.setFlags, std::vector<std::string>{"puzzlesolved6b"});
  EXPECT_FALSE(response.success);
  data.setFlag("puzzlesolved6b");
  response = puzzle->input(tap("s1"), data);
  // Dial 1 does move from 1 to 2 again here, but its mark is already in the store, so it is not
  // reported a second time. The solve needs both dials on 2 now and does not count marks from
  // earlier visits.
  EXPECT_TRUE(response.setFlags.empty());
  ASSERT_TRUE(response.success);
  EXPECT_TRUE(response.success->lockInput);
  EXPECT_EQ(response.success->openingStep, 2) << "the final step is shown without an opening";
}

}  // namespace
}  // namespace pelverine::framework::puzzles

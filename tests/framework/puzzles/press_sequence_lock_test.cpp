// Sequence locks: the order of entries, a wrong tap starting over, and the
// precondition that only the first entry tests.

#include <gtest/gtest.h>

#include "framework/puzzles/press_sequence_lock.h"
#include "puzzle_fixture.h"

namespace pelverine::framework::puzzles {
namespace {

// Entries 1, 1, 2, 1, 2, 2; the first needs Clue7_saw.
constexpr const char* kSequenceLock = R"(
kind: PressSequenceLock
flag: 3
steps: 7
buttons: 2
sequence: [1, 1, 2, 1, 2, 2]
precondition: [Clue7_saw]
counter: true
reveals: [7]
)";

TEST(PressSequenceLock, AcceptsEntriesInOrderAndStartsOverOnAWrongTap) {
  struct Case {
    const char* name;
    std::vector<std::string> taps;
    int accepted;
    bool solved;
  };
  const std::vector<Case> cases = {
      {"the whole sequence opens", {"s1", "s1", "s2", "s1", "s2", "s2"}, 6, true},
      {"part of it counts", {"s1", "s1", "s2"}, 3, false},
      // The wrong tap on the first entry's button is not itself a first entry.
      {"a wrong tap starts over", {"s1", "s1", "s1"}, 0, false},
      {"a wrong last entry starts over", {"s1", "s1", "s2", "s1", "s2", "s1"}, 0, false},
      {"after a wrong tap the whole sequence opens",
       {"s2", "s1", "s1", "s2", "s1", "s2", "s2"},
       6,
       true},
      {"other elements are not buttons", {"s1", "s3", "m1", "mc"}, 1, false},
  };
  const auto definition = loadPuzzle(kSequenceLock);
  ASSERT_NE(definition, nullptr);
  Data data(puzzleLayout());
  data.setFlag("Clue7_saw");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto puzzle = definition->create(data);
    auto& lock = dynamic_cast<PressSequenceLock&>(*puzzle);
    std::optional<Success> success;
    for (const std::string& element : c.taps) {
      const Response response = puzzle->input(tap(element), data);
      EXPECT_EQ(response.sound, response.reached ? "but2" : "");
      if (response.success) success = response.success;
    }
    EXPECT_EQ(lock.accepted(), c.accepted);
    EXPECT_EQ(lock.counterStep(), c.accepted + 1);
    ASSERT_EQ(success.has_value(), c.solved);
    if (success) {
      EXPECT_TRUE(success->lockInput);
      EXPECT_EQ(success->openingDelay, Milliseconds{500});
      EXPECT_EQ(success->openingStep, 2);
    }
  }
}

TEST(PressSequenceLock, OnlyTheFirstEntryTestsThePrecondition) {
  const auto definition = loadPuzzle(kSequenceLock);
  ASSERT_NE(definition, nullptr);
  Data data(puzzleLayout());
  const auto puzzle = definition->create(data);
  auto& lock = dynamic_cast<PressSequenceLock&>(*puzzle);

  EXPECT_TRUE(puzzle->input(tap("s1"), data).reached);
  EXPECT_EQ(lock.accepted(), 0) << "the first entry is a wrong tap until the clue is seen";

  data.setFlag("Clue7_saw");
  feed(*puzzle, {tap("s1"), tap("s1")}, data);
  EXPECT_EQ(lock.accepted(), 2);

  // A flag that held at the first entry is not asked for again; this store
  // cannot clear flags, so a second store stands for one that no longer holds it.
  Data without(puzzleLayout());
  EXPECT_TRUE(feed(*puzzle, {tap("s2"), tap("s1"), tap("s2"), tap("s2")}, without));
}

TEST(PressSequenceLock, DataFaultsNameLineAndProblem) {
  EXPECT_NE(loadFaults("kind: PressSequenceLock\nflag: 3\nsteps: 7\nbuttons: 2\n"
                       "sequence: [1, 3]\n")
                .find("puzzles.yaml:5: the sequence names button 3, but the lock has 2"),
            std::string::npos);
  EXPECT_NE(loadFaults("kind: PressSequenceLock\nflag: 3\nsteps: 7\nbuttons: 2\nsequence: []\n")
                .find("puzzles.yaml:5: a sequence has 1 to"),
            std::string::npos);
}

}  // namespace
}  // namespace pelverine::framework::puzzles

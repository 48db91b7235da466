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
    // Entries accepted after the last tap, so a case that starts over ends at 0 even if five
    // entries were right before it.
    int accepted;
    bool solved;
  };
  // In the third case the first two taps are accepted and the third should have been s2, so the
  // count falls to 0. If that tap also served as a first entry, the count would be 1. In the last
  // case s3, m1 and mc are not reached and leave the count of 1 alone.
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
      // A wrong tap on a button is still reached and still sounds, so the sound does not tell
      // right from wrong.
      EXPECT_EQ(response.sound, response.reached ? "but2" : "");
      if (response.success) success = response.success;
    }
    EXPECT_EQ(lock.accepted(), c.accepted);
    // The counter's steps start at 1 for no entries, so the full sequence of six shows step 7.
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

  // The tap is taken, which sets it apart from a tap on something that is no button, yet it does
  // not count.
  EXPECT_TRUE(puzzle->input(tap("s1"), data).reached);
  EXPECT_EQ(lock.accepted(), 0) << "the first entry is a wrong tap until the clue is seen";

  data.setFlag("Clue7_saw");
  feed(*puzzle, {tap("s1"), tap("s1")}, data);
  EXPECT_EQ(lock.accepted(), 2);

  // A flag that held at the first entry is not asked for again; this store
  // cannot clear flags, so a second store stands for one that no longer holds it.
  Data without(puzzleLayout());
  // The count stands at 2 from the taps above, so 2, 1, 2, 2 completes the sequence. Testing the
  // precondition again on any of these entries would fail against this store.
  EXPECT_TRUE(feed(*puzzle, {tap("s2"), tap("s1"), tap("s2"), tap("s2")}, without));
}

// Tiles 1..4 of six in order; tiles light at a touch, the first tile needs
// Clue20_saw, and no tap sounds.
constexpr const char* kLitPad = R"(
kind: OrderedPressPad
flag: 9
steps: 3
buttons: 6
order: 4
precondition: {first: [Clue20_saw]}
silent: true
lights: true
)";

TEST(OrderedPressPad, NumbersInOrderAmongDecoysWithLitTilesClearedAfterAWrongOne) {
  const auto definition = loadPuzzle(kLitPad);
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->kind(), "OrderedPressPad");
  // An order of 4 stands for the sequence 1, 2, 3, 4. With six buttons, tiles 5 and 6 are left as
  // decoys.
  EXPECT_EQ(definition->solution(), (std::vector<int>{1, 2, 3, 4}));
  Data data(puzzleLayout());
  const auto puzzle = definition->create(data);
  // The pad has its own kind name in the data but is played by the same class as the sequence
  // lock.
  auto& pad = dynamic_cast<PressSequenceLock&>(*puzzle);

  // Before the clue a tap on tile 1 lights it but counts as wrong.
  Response response = puzzle->input(tap("s1"), data);
  EXPECT_TRUE(response.reached);
  EXPECT_EQ(response.sound, "") << "the pad is silent";
  EXPECT_TRUE(pad.lit(1));
  EXPECT_EQ(pad.accepted(), 0);
  // The response asks its caller to clear the look after this wait. The test makes that call
  // itself instead of letting time pass.
  EXPECT_EQ(response.resetAfter, Milliseconds{100});
  puzzle->resetLook();
  EXPECT_FALSE(pad.lit(1));

  data.setFlag("Clue20_saw");
  feed(*puzzle, {tap("s1"), tap("s2")}, data);
  EXPECT_EQ(pad.accepted(), 2);
  EXPECT_TRUE(pad.lit(1) && pad.lit(2));
  // A lit tile again, or a decoy, is wrong: the count starts over and every
  // lit tile goes dark after the wait.
  for (const char* wrong : {"s2", "s6"}) {
    SCOPED_TRACE(wrong);
    response = puzzle->input(tap(wrong), data);
    EXPECT_EQ(pad.accepted(), 0);
    EXPECT_EQ(response.resetAfter, Milliseconds{100});
    // Input stays open during the wait, unlike a response that asks for a lock until the reset.
    EXPECT_FALSE(response.lockUntilReset);
    puzzle->resetLook();
    for (int tile = 1; tile <= 6; ++tile) EXPECT_FALSE(pad.lit(tile)) << tile;
    // This brings the pad back to two accepted entries with tiles 1 and 2 lit. The next wrong tap
    // needs that state, and so do the closing s3 and s4 after the loop.
    feed(*puzzle, {tap("s1"), tap("s2")}, data);
  }
  const std::optional<Success> success = feed(*puzzle, {tap("s3"), tap("s4")}, data);
  ASSERT_TRUE(success);
  EXPECT_TRUE(success->lockInput);
  EXPECT_EQ(success->openingDelay, Milliseconds{500});
}

TEST(OrderedPressPad, APreconditionOnEveryTapHoldsBackEveryEntry) {
  const auto definition = loadPuzzle(
      "kind: OrderedPressPad\nflag: 11\nsteps: 2\nbuttons: 5\norder: 5\ncounter: true\n"
      "delay: 200\nprecondition: {every: [Clue24_saw]}\n");
  ASSERT_NE(definition, nullptr);
  Data data(puzzleLayout());
  data.setFlag("Clue24_saw");
  const auto puzzle = definition->create(data);
  auto& pad = dynamic_cast<PressSequenceLock&>(*puzzle);
  // The store holds the clue, so this entry counts and the counter moves to 2. The next tap is
  // judged against a store without it.
  const Response first = puzzle->input(tap("s1"), data);
  EXPECT_EQ(first.sound, "but2");
  EXPECT_FALSE(first.resetAfter) << "an unlit pad has nothing to clear";
  EXPECT_EQ(pad.counterStep(), 2);

  Data without(puzzleLayout());
  puzzle->input(tap("s2"), without);
  EXPECT_EQ(pad.accepted(), 0) << "the second entry tests the clue as well";
  // The failed second entry put the count back to 0, so the full solution can be entered from its
  // start. The data's delay of 200 then replaces the 500 seen on the other pad.
  const std::optional<Success> success = feed(*puzzle, definition->solvingInputs(), data);
  ASSERT_TRUE(success);
  EXPECT_EQ(success->openingDelay, Milliseconds{200});
}

TEST(PressSequenceLock, ASocketedKeypadWaitsForEverySocketAndUsesUpItsClue) {
  const auto definition = loadPuzzle(R"(
kind: PressSequenceLock
flag: 14
steps: 3
sockets: [obj_hit6, obj_hit7, obj_hit8, obj_hit9]
buttons: 4
sequence: [2, 4, 1, 1, 3, 2, 4]
precondition: [obj_taken29]
counter: true
items: [19]
)");
  ASSERT_NE(definition, nullptr);
  Data data(puzzleLayout());
  for (const char* flag : {"obj_hit6", "obj_hit7", "obj_hit8"}) data.setFlag(flag);
  auto puzzle = definition->create(data);
  // Step 1 is the waiting step. The keypad shows on 2 and the opening on 3, as the checks below
  // confirm.
  EXPECT_EQ(puzzle->step(), 1) << "three Buttons placed: no keypad";
  EXPECT_FALSE(puzzle->input(tap("s2"), data).reached);

  // The fourth Button shows the keypad; before the clue is taken the first
  // entry always starts over.
  data.setFlag("obj_hit9");
  // The flags are read again on the existing puzzle, so it starts playing without being rebuilt.
  ASSERT_TRUE(puzzle->begin(data));
  EXPECT_EQ(puzzle->step(), 2);
  const std::vector<std::string> keys{"s2", "s4", "s1", "s1", "s3", "s2", "s4"};
  std::vector<PointerInput> entries;
  entries.reserve(keys.size());
  for (const std::string& key : keys) entries.push_back(tap(key));
  // The sequence 2, 4, 1, 1, 3, 2, 4 holds a second s2, which is tried as a first entry and
  // refused as well. The count is therefore 0 when the same taps are fed again with the clue
  // taken.
  EXPECT_FALSE(feed(*puzzle, entries, data));
  data.setFlag("obj_taken29");
  const std::optional<Success> success = feed(*puzzle, entries, data);
  ASSERT_TRUE(success);
  EXPECT_EQ(success->removeItems, std::vector<int>{19});
  EXPECT_TRUE(success->lockInput);
  EXPECT_EQ(success->openingStep, 3);
}

TEST(PressSequenceLock, DataFaultsNameLineAndProblem) {
  EXPECT_NE(loadFaults("kind: PressSequenceLock\nflag: 3\nsteps: 7\nbuttons: 2\n"
                       "sequence: [1, 3]\n")
                .find("puzzles.yaml:5: the sequence names button 3, but the lock has 2"),
            std::string::npos);
  // The expected text stops before the upper limit, so changing that limit does not break this
  // check.
  EXPECT_NE(loadFaults("kind: PressSequenceLock\nflag: 3\nsteps: 7\nbuttons: 2\nsequence: []\n")
                .find("puzzles.yaml:5: a sequence has 1 to"),
            std::string::npos);
  // The order is checked as the sequence 1 to 5, so the message speaks of a sequence although the
  // data has none.
  EXPECT_NE(loadFaults("kind: OrderedPressPad\nflag: 3\nsteps: 7\nbuttons: 4\norder: 5\n")
                .find("puzzles.yaml:5: the sequence names button 5, but the lock has 4"),
            std::string::npos);
  // Each form of precondition is accepted alone in the tests above; giving both at once is the
  // fault.
  EXPECT_NE(loadFaults("kind: OrderedPressPad\nflag: 3\nsteps: 7\nbuttons: 4\norder: 3\n"
                       "precondition: {first: [c1], every: [c2]}\n")
                .find("a precondition is {first: [FLAG...]} or {every: [FLAG...]}"),
            std::string::npos);
}

}  // namespace
}  // namespace pelverine::framework::puzzles

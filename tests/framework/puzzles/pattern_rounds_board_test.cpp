// Pattern boards: arming by a drop, the clue that keeps switches off, exact
// rounds with their lamps and indicator, the locked clearing between rounds
// and the last round solving without it.

#include <gtest/gtest.h>

#include "framework/puzzles/pattern_rounds_board.h"
#include "puzzle_fixture.h"

namespace pelverine::framework::puzzles {
namespace {

// Three rounds on a 3 by 3 board: a corner pair, the middle column, one cell.
constexpr const char* kBoard = R"(
kind: PatternRoundsBoard
flag: 6
steps: 3
armedBy: obj_hit3
precondition: [Clue15_saw]
rounds:
  - {cells: [1, 3], indicator: 7, lamp: ss4}
  - {cells: [2, 5, 8], indicator: 8, lamp: ss2}
  - {cells: [9], indicator: 9, lamp: ss1}
reveals: [8]
)";

std::vector<PointerInput> taps(const std::vector<int>& cells) {
  std::vector<PointerInput> inputs;
  inputs.reserve(cells.size());
  for (const int cell : cells) inputs.push_back(tap("s" + std::to_string(cell)));
  return inputs;
}

TEST(PatternRoundsBoard, WaitsForItsDropAndKeepsSwitchesOffUntilTheClue) {
  const auto definition = loadPuzzle(kBoard);
  ASSERT_NE(definition, nullptr);
  Data data(puzzleLayout());
  auto puzzle = definition->create(data);
  EXPECT_EQ(puzzle->phase(), Phase::kWaiting);
  EXPECT_FALSE(puzzle->input(tap("s1"), data).reached);
  EXPECT_FALSE(puzzle->begin(data));

  // The drop on the board shows its step 2, which arms it at once.
  data.setFlag("obj_hit3");
  EXPECT_TRUE(puzzle->begin(data));
  EXPECT_EQ(puzzle->step(), 2);
  auto& board = dynamic_cast<PatternRoundsBoard&>(*puzzle);
  const Response response = puzzle->input(tap("s1"), data);
  EXPECT_TRUE(response.reached);
  EXPECT_EQ(response.sound, "but2");
  EXPECT_FALSE(board.on(1)) << "before the clue a tap only sounds";
  EXPECT_EQ(board.indicatorStep(), 7);

  // A later visit with the drop made starts armed.
  EXPECT_EQ(definition->create(data)->phase(), Phase::kPlaying);
}

TEST(PatternRoundsBoard, RoundsCompleteOnlyOnTheExactPatternAndClearBetween) {
  const auto definition = loadPuzzle(kBoard);
  ASSERT_NE(definition, nullptr);
  Data data(puzzleLayout());
  data.setFlag("obj_hit3");
  data.setFlag("Clue15_saw");
  auto puzzle = definition->create(data);
  auto* board = &dynamic_cast<PatternRoundsBoard&>(*puzzle);

  // Round 1 completes on its last cell: lamp, indicator, a locked clearing.
  EXPECT_FALSE(puzzle->input(tap("s1"), data).resetAfter);
  Response response = puzzle->input(tap("s3"), data);
  EXPECT_EQ(response.resetAfter, Milliseconds{200});
  EXPECT_TRUE(response.lockUntilReset);
  EXPECT_FALSE(response.success);
  EXPECT_TRUE(board->lampLit(0));
  EXPECT_FALSE(board->lampLit(1));
  EXPECT_EQ(board->indicatorStep(), 8);
  EXPECT_TRUE(board->on(1) && board->on(3)) << "the switches stay on until the clearing";
  puzzle->resetLook();
  for (int cell = 1; cell <= 9; ++cell) EXPECT_FALSE(board->on(cell)) << cell;

  // A switch outside the pattern stays on: the round can no longer complete.
  feed(*puzzle, taps({4, 2, 5, 8, 2}), data);
  EXPECT_EQ(board->completed(), 1);
  EXPECT_TRUE(board->on(4));

  // Built again, the board starts over at round 1 and solves on the last
  // round without a clearing.
  puzzle = definition->create(data);
  board = &dynamic_cast<PatternRoundsBoard&>(*puzzle);
  EXPECT_EQ(board->indicatorStep(), 7);
  feed(*puzzle, taps({3, 1}), data);
  puzzle->resetLook();
  feed(*puzzle, taps({8, 5, 2}), data);
  puzzle->resetLook();
  response = puzzle->input(tap("s9"), data);
  EXPECT_FALSE(response.resetAfter);
  ASSERT_TRUE(response.success);
  EXPECT_TRUE(response.success->lockInput);
  EXPECT_EQ(response.success->openingDelay, Milliseconds{200});
  EXPECT_EQ(response.success->openingStep, 3);
  EXPECT_EQ(board->indicatorStep(), 10) << "the done step follows the last round's";
  EXPECT_TRUE(board->lampLit(2));
  EXPECT_TRUE(board->on(9));
}

TEST(PatternRoundsBoard, DataFaultsNameLineAndProblem) {
  EXPECT_NE(loadFaults("kind: PatternRoundsBoard\nflag: 6\nsteps: 3\n"
                       "rounds: [{cells: [1, 10], indicator: 7, lamp: ss1}]\n")
                .find("puzzles.yaml:4"),
            std::string::npos);
  EXPECT_NE(loadFaults("kind: PatternRoundsBoard\nflag: 6\nsteps: 3\n"
                       "rounds: [{cells: [2, 2], indicator: 7, lamp: ss1}]\n")
                .find("a round names a cell twice"),
            std::string::npos);
  EXPECT_NE(loadFaults("kind: PatternRoundsBoard\nflag: 6\nsteps: 3\nrounds: []\n")
                .find("'rounds' is a list of 1 to 16 rounds"),
            std::string::npos);
  EXPECT_NE(loadFaults("kind: PatternRoundsBoard\nflag: 6\nsteps: 3\narmedBy: [obj_hit3]\n"
                       "cover: {flag: open3}\nrounds: [{cells: [1], indicator: 7, lamp: ss1}]\n")
                .find("a puzzle is armed by flags, a cover or sockets, not two"),
            std::string::npos);
}

}  // namespace
}  // namespace pelverine::framework::puzzles

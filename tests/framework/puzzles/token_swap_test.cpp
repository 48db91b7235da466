// Token boards: the search figures of the three-branch board, selection and
// moves, sockets before the board, the success wait, and the checker that
// refuses boards that start solved or cannot be solved.

#include <gtest/gtest.h>

#include "three_branch_board.h"

namespace pelverine::framework::puzzles {
namespace {

TEST(TokenBoard, EveryLayoutIsReachableAndNoneIsFartherThan38Moves) {
  const TokenBoard board = threeBranchTokenBoard();
  // Moves can always be undone, so what the target reaches reaches the target.
  const BoardSurvey survey = surveyBoard(board, kThreeBranchTarget);
  // The two figures below describe the whole board only if the search ran to its end, so this is
  // checked first.
  EXPECT_TRUE(survey.complete);
  EXPECT_EQ(survey.layouts, 6720u) << "8 cells hold 5 distinct tokens in 8!/3! ways";
  EXPECT_EQ(survey.farthest, 38);

  const std::optional<std::vector<TokenMove>> path = solveBoard(board, kThreeBranchStart);
  ASSERT_TRUE(path);
  EXPECT_EQ(path->size(), 9u);

  // A bound smaller than the board stops the search and says so.
  EXPECT_FALSE(surveyBoard(board, kThreeBranchTarget, 100).complete);
  // The same start was solved in nine moves above, so an empty result can also mean that the bound
  // was hit, not just that no path exists.
  EXPECT_FALSE(solveBoard(board, kThreeBranchStart, 5));
}

// checkBoard answers with a list of problems, and an empty list means that the board is playable.
// The comparison with the solved start also proves that no second problem is reported.
TEST(TokenBoard, CheckerRefusesSolvedAndUnsolvableStarts) {
  const TokenBoard board = threeBranchTokenBoard();
  EXPECT_TRUE(checkBoard(board, kThreeBranchStart).empty());
  EXPECT_EQ(checkBoard(board, kThreeBranchTarget),
            (std::vector<std::string>{"the start layout already meets the target"}));
  // Three cells for a board of eight: the wrong length must come back as a single problem.
  EXPECT_EQ(checkBoard(board, {1, 2, 3}).size(), 1u);

  // On a bare chain tokens cannot pass each other.
  const TokenBoard chain(3, {{1, 2}, {2, 3}}, {2, 1, 0});
  // Tokens 1 and 2 stand in cells 1 and 2 and must change places, but the only free cell is 3.
  // Sliding along the chain keeps their left-to-right order, so the target 2, 1 is out of reach.
  const std::vector<std::string> problems = checkBoard(chain, {1, 2, 0});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("no sequence of moves reaches the target"), std::string::npos);
}

// Each case starts from a fresh board with its sockets filled, and the presses helper finishes a
// move as soon as it starts, so the next press in the list is never refused for coming during a
// move.
TEST(TokenSwapPuzzle, PressesSelectAndMoveOnlyIntoEmptyNeighbours) {
  struct Case {
    const char* name;
    std::vector<int> presses;
    Layout layout;
    // The number of the selected cell, not of its token: the first case presses cell 1, which
    // holds token 2, and expects 1.
    std::optional<int> selected;
  };
  const Layout& start = kThreeBranchStart;
  // Layouts list cells 1 to 8 from index 0, with 0 for an empty cell. In "moves follow the joins",
  // 6 selects token 3, and 7 is empty but not joined to 6, so the selection just ends. Then 4, 5
  // slides token 5 into cell 5, and 8, 4 slides token 4 into the cell that freed, which gives 2,
  // 1, 0, 4, 5, 3, 0, 0.
  const std::vector<Case> cases = {
      {"a token is selected", {1}, start, 1},
      {"an empty cell is not", {3}, start, std::nullopt},
      {"a move into an empty neighbour", {2, 3}, {2, 0, 1, 5, 0, 3, 0, 4}, std::nullopt},
      {"a non-neighbour only ends the selection", {1, 5}, start, std::nullopt},
      {"a filled neighbour only ends the selection", {1, 2}, start, std::nullopt},
      {"the selected cell only ends the selection", {1, 1}, start, std::nullopt},
      {"the press after an ended selection selects anew", {1, 5, 6}, start, 6},
      {"moves follow the joins", {6, 7, 4, 5, 8, 4}, {2, 1, 0, 4, 5, 3, 0, 0}, std::nullopt},
      {"into a side branch", {2, 7}, {2, 0, 0, 5, 0, 3, 1, 4}, std::nullopt},
      {"out of a side branch", {6, 3}, {2, 1, 3, 5, 0, 0, 0, 4}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThreeBranchBoard board;
    board.presses(c.presses);
    EXPECT_EQ(board.tokens().layout(), c.layout);
    EXPECT_EQ(board.tokens().selected(), c.selected);
  }
}

// Presses go straight to the puzzle here, because the presses helper would finish the move at once
// and leave no time in which to test the refusal.
TEST(TokenSwapPuzzle, PressesDuringAMoveReachNoCell) {
  ThreeBranchBoard board;
  EXPECT_TRUE(board.puzzle->input(press("a2"), board.data).reached);
  board.puzzle->input(press("a3"), board.data);
  ASSERT_EQ(board.tokens().moving(), (TokenMove{2, 3}));
  // The looks change when the move starts, not when it ends: cell 2 already looks empty and cell 3
  // already shows token 1 before finishMove is called.
  EXPECT_EQ(board.tokens().look(2), 6) << "the empty look";
  EXPECT_EQ(board.tokens().look(3), 1);
  EXPECT_FALSE(board.puzzle->input(press("a4"), board.data).reached);
  EXPECT_FALSE(board.tokens().selected());
  board.tokens().finishMove();
  EXPECT_FALSE(board.puzzle->input(tap("a4"), board.data).reached) << "cells answer press-downs";
  // The same press was refused during the move, so it was the move and not the cell that blocked
  // it.
  EXPECT_TRUE(board.puzzle->input(press("a4"), board.data).reached);
}

// The definition's own solving inputs are turned back into cell numbers and played through the
// presses helper, so this also checks that the solver's path works on the real board.
TEST(TokenSwapPuzzle, SolvingWaitsThenWritesItsFlagWithoutLockingInput) {
  ThreeBranchBoard board;
  std::vector<int> cells;
  for (const PointerInput& input : board.definition->solvingInputs()) {
    cells.push_back(elementNumber(input.element, "a"));
  }
  EXPECT_EQ(cells.size(), 18u) << "two presses for each of nine moves";
  const std::optional<Success> success = board.presses(cells);
  EXPECT_EQ(board.tokens().layout(), kThreeBranchTarget);
  ASSERT_TRUE(success);
  EXPECT_FALSE(success->lockInput);
  EXPECT_EQ(success->shieldDelay, Milliseconds{300});
  EXPECT_EQ(success->flagDelay, Milliseconds{800});
  EXPECT_EQ(success->openingDelay, Milliseconds{800});
  // The board waits for its sockets at step 1 and is played at step 2, so the opening goes on to
  // step 3.
  EXPECT_EQ(success->openingStep, 3);
  // The success asks for no input lock, yet the solved board itself stops answering presses.
  EXPECT_FALSE(board.puzzle->input(press("a1"), board.data).reached);
  EXPECT_EQ(board.definition->solution(), kThreeBranchTarget);
}

TEST(TokenSwapPuzzle, SocketsMustAllBeFilledBeforeTheBoardIsLaidOut) {
  ThreeBranchBoard board({"obj_hit15"});
  ASSERT_NE(board.definition, nullptr);
  // These are references to the fixture's members, so assigning to puzzle further down replaces
  // the showing that the fixture owns.
  const auto& definition = board.definition;
  Data& data = board.data;
  auto& puzzle = board.puzzle;
  EXPECT_EQ(puzzle->phase(), Phase::kWaiting);
  EXPECT_EQ(puzzle->step(), 1);
  // Sockets count from 0 in the order of the data: index 0 is obj_hit14, still unset, and index 1
  // is obj_hit15, the one flag set above.
  EXPECT_FALSE(puzzle->socketFilled(0));
  EXPECT_TRUE(puzzle->socketFilled(1));
  EXPECT_FALSE(puzzle->input(press("a1"), data).reached);
  EXPECT_FALSE(puzzle->begin(data));

  // The last drop shows the board.
  data.setFlag("obj_hit14");
  data.setFlag("obj_hit16");
  EXPECT_TRUE(puzzle->begin(data));
  EXPECT_EQ(puzzle->step(), 2);
  // A move is made before the board is shown again; without it the start layout expected below
  // would prove nothing.
  puzzle->input(press("a2"), data);
  puzzle->input(press("a3"), data);
  ASSERT_TRUE(dynamic_cast<TokenSwapPuzzle&>(*puzzle).moving());
  dynamic_cast<TokenSwapPuzzle&>(*puzzle).finishMove();

  // Every later showing lays the start layout out again until solved.
  puzzle = definition->create(data);
  // The socket flags are still set in the store, so a new showing skips the waiting phase without
  // a call to begin.
  EXPECT_EQ(puzzle->phase(), Phase::kPlaying);
  EXPECT_EQ(dynamic_cast<TokenSwapPuzzle&>(*puzzle).layout(), kThreeBranchStart);
  data.setFlag("puzzlesolved13");
  EXPECT_EQ(definition->create(data)->phase(), Phase::kSolved);
}

// The swap form: two unjoined rows of three, every cell holding a token.
constexpr const char* kSwapBoard = R"(
kind: TokenSwapPuzzle
form: swap
flag: 7
steps: 2
cells: 6
tokens: 6
joins: [[1, 2], [2, 3], [4, 5], [5, 6]]
start: [3, 1, 2, 6, 4, 5]
target: {1: 1, 2: 2, 3: 3, 4: 4, 5: 5, 6: 6}
reveals: [32]
)";

// This board lists no sockets, so a new showing takes presses at once. Both tokens of a swap
// change cells together, and none of the cells is ever empty.
TEST(TokenSwapPuzzle, SwapFormSwapsNeighboursAndSolvesRowByRow) {
  const auto definition = loadPuzzle(kSwapBoard);
  ASSERT_NE(definition, nullptr);
  Data data(puzzleLayout());
  auto puzzle = definition->create(data);
  TokenSwapPuzzle* board = nullptr;
  struct Case {
    const char* name;
    std::vector<int> presses;
    Layout layout;
  };
  const std::vector<Case> cases = {
      {"neighbours swap", {1, 2}, {1, 3, 2, 6, 4, 5}},
      {"either way round", {3, 2}, {3, 2, 1, 6, 4, 5}},
      {"the rows are not joined", {3, 4}, {3, 1, 2, 6, 4, 5}},
      {"a cell two away is no neighbour", {1, 3}, {3, 1, 2, 6, 4, 5}},
      {"the selected cell only ends the selection", {5, 5}, {3, 1, 2, 6, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    puzzle = definition->create(data);
    // Taken again after each create, because the assignment destroys the previous puzzle and would
    // leave the old pointer dangling.
    board = &dynamic_cast<TokenSwapPuzzle&>(*puzzle);
    for (const int cell : c.presses) {
      EXPECT_TRUE(puzzle->input(press("a" + std::to_string(cell)), data).reached);
    }
    // Read before finishMove: the layout already holds the swapped tokens while the swap is still
    // under way.
    EXPECT_EQ(board->layout(), c.layout);
    EXPECT_FALSE(board->selected());
    // Only the first two cases start a swap; the other three leave the start layout and have
    // nothing to finish.
    if (board->moving()) {
      EXPECT_TRUE(board->swaps());
      EXPECT_FALSE(puzzle->input(press("a5"), data).reached) << "the board waits for the swap";
      board->finishMove();
    }
  }

  // The solving presses carry each token home; the last swap solves it with
  // the board's usual waits.
  puzzle = definition->create(data);
  board = &dynamic_cast<TokenSwapPuzzle&>(*puzzle);
  std::optional<Success> success;
  const std::vector<PointerInput> inputs = definition->solvingInputs();
  // Row one goes 3, 1, 2 to 1, 3, 2 to 1, 2, 3, and row two goes the same way from 6, 4, 5. That
  // is four swaps of two presses each.
  EXPECT_EQ(inputs.size(), 8u) << "two swaps in each row";
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    puzzle->input(inputs[i], data);
    // Odd indexes are the second press of a pair, the one that starts a swap. It must be finished
    // before the next press, which would otherwise be refused.
    if (i % 2 == 1) {
      const Response arrived = board->finishMove();
      if (arrived.success) success = arrived.success;
    }
  }
  EXPECT_EQ(board->layout(), (Layout{1, 2, 3, 4, 5, 6}));
  ASSERT_TRUE(success);
  EXPECT_EQ(success->shieldDelay, Milliseconds{300});
  EXPECT_EQ(success->flagDelay, Milliseconds{800});
  EXPECT_FALSE(success->lockInput);
}

TEST(TokenSwapPuzzle, SwapFormRefusesBoardsItCannotSolve) {
  struct Case {
    const char* name;
    std::string from;
    std::string to;
    const char* fault;
  };
  // Each case changes one line of the good board. In the first, tokens 3 and 4 trade rows, and
  // since no join links cells 1 to 3 with cells 4 to 6, neither can get home.
  const std::vector<Case> cases = {
      {"a token in the other row", "start: [3, 1, 2, 6, 4, 5]", "start: [4, 1, 2, 6, 3, 5]",
       "a token cannot reach its target cell"},
      {"an empty cell", "start: [3, 1, 2, 6, 4, 5]", "start: [3, 1, 0, 6, 4, 5]",
       "a swap board has a token and a target in every cell"},
      {"solved from the start", "start: [3, 1, 2, 6, 4, 5]", "start: [1, 2, 3, 4, 5, 6]",
       "the start layout already meets the target"},
      {"an unknown form", "form: swap", "form: shuffle", "a token board is slide or swap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string yaml = kSwapBoard;
    // The text in "from" must match the board exactly: if it is not found, replace throws
    // std::out_of_range.
    yaml.replace(yaml.find(c.from), c.from.size(), c.to);
    EXPECT_NE(loadFaults(yaml).find(c.fault), std::string::npos) << loadFaults(yaml);
  }
}

TEST(TokenSwapPuzzle, DataFaultsNameLineAndProblem) {
  std::string solved = kThreeBranchBoard;
  // The literal lengths (31 for the start line, 56 for the joins, 7 for the last join) must match
  // the text they cut out, so a change to the shared board needs a change here too.
  solved.replace(solved.find("start: [2, 1, 0, 5, 0, 3, 0, 4]"), 31,
                 "start: [1, 2, 3, 4, 5, 0, 0, 0]");
  EXPECT_NE(loadFaults(solved).find("puzzles.yaml:10: the start layout already meets the target"),
            std::string::npos);

  std::string blocked = kThreeBranchBoard;
  blocked.replace(blocked.find("[[1, 2], [2, 3], [3, 4], [4, 5], [2, 7], [3, 6], [4, 8]]"), 56,
                  "[[1, 2], [2, 3], [3, 4], [4, 5], [5, 6], [6, 7], [7, 8]]");
  EXPECT_NE(loadFaults(blocked).find("puzzles.yaml:10: no sequence of moves reaches the target"),
            std::string::npos)
      << loadFaults(blocked);

  std::string badJoin = kThreeBranchBoard;
  badJoin.replace(badJoin.find("[4, 8]]"), 7, "[4, 9]]");
  EXPECT_NE(loadFaults(badJoin).find("puzzles.yaml:9: the join [4, 9] must join two cells"),
            std::string::npos);

  std::string shortStart = kThreeBranchBoard;
  shortStart.replace(shortStart.find("start: [2, 1, 0, 5, 0, 3, 0, 4]"), 31, "start: [2, 0, 1]");
  EXPECT_NE(loadFaults(shortStart).find("puzzles.yaml:10: 'start' lists 3 cells, the board has 8"),
            std::string::npos);
}

}  // namespace
}  // namespace pelverine::framework::puzzles

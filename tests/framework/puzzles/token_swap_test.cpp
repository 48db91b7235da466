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
  EXPECT_TRUE(survey.complete);
  EXPECT_EQ(survey.layouts, 6720u) << "8 cells hold 5 distinct tokens in 8!/3! ways";
  EXPECT_EQ(survey.farthest, 38);

  const std::optional<std::vector<TokenMove>> path = solveBoard(board, kThreeBranchStart);
  ASSERT_TRUE(path);
  EXPECT_EQ(path->size(), 9u);

  // A bound smaller than the board stops the search and says so.
  EXPECT_FALSE(surveyBoard(board, kThreeBranchTarget, 100).complete);
  EXPECT_FALSE(solveBoard(board, kThreeBranchStart, 5));
}

TEST(TokenBoard, CheckerRefusesSolvedAndUnsolvableStarts) {
  const TokenBoard board = threeBranchTokenBoard();
  EXPECT_TRUE(checkBoard(board, kThreeBranchStart).empty());
  EXPECT_EQ(checkBoard(board, kThreeBranchTarget),
            (std::vector<std::string>{"the start layout already meets the target"}));
  EXPECT_EQ(checkBoard(board, {1, 2, 3}).size(), 1u);

  // On a bare chain tokens cannot pass each other.
  const TokenBoard chain(3, {{1, 2}, {2, 3}}, {2, 1, 0});
  const std::vector<std::string> problems = checkBoard(chain, {1, 2, 0});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("no sequence of moves reaches the target"), std::string::npos);
}

TEST(TokenSwapPuzzle, PressesSelectAndMoveOnlyIntoEmptyNeighbours) {
  struct Case {
    const char* name;
    std::vector<int> presses;
    Layout layout;
    std::optional<int> selected;
  };
  const Layout& start = kThreeBranchStart;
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

TEST(TokenSwapPuzzle, PressesDuringAMoveReachNoCell) {
  ThreeBranchBoard board;
  EXPECT_TRUE(board.puzzle->input(press("a2"), board.data).reached);
  board.puzzle->input(press("a3"), board.data);
  ASSERT_EQ(board.tokens().moving(), (TokenMove{2, 3}));
  EXPECT_EQ(board.tokens().look(2), 6) << "the empty look";
  EXPECT_EQ(board.tokens().look(3), 1);
  EXPECT_FALSE(board.puzzle->input(press("a4"), board.data).reached);
  EXPECT_FALSE(board.tokens().selected());
  board.tokens().finishMove();
  EXPECT_FALSE(board.puzzle->input(tap("a4"), board.data).reached) << "cells answer press-downs";
  EXPECT_TRUE(board.puzzle->input(press("a4"), board.data).reached);
}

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
  EXPECT_EQ(success->openingStep, 3);
  EXPECT_FALSE(board.puzzle->input(press("a1"), board.data).reached);
  EXPECT_EQ(board.definition->solution(), kThreeBranchTarget);
}

TEST(TokenSwapPuzzle, SocketsMustAllBeFilledBeforeTheBoardIsLaidOut) {
  ThreeBranchBoard board({"obj_hit15"});
  ASSERT_NE(board.definition, nullptr);
  const auto& definition = board.definition;
  Data& data = board.data;
  auto& puzzle = board.puzzle;
  EXPECT_EQ(puzzle->phase(), Phase::kWaiting);
  EXPECT_EQ(puzzle->step(), 1);
  EXPECT_FALSE(puzzle->socketFilled(0));
  EXPECT_TRUE(puzzle->socketFilled(1));
  EXPECT_FALSE(puzzle->input(press("a1"), data).reached);
  EXPECT_FALSE(puzzle->begin(data));

  // The last drop shows the board.
  data.setFlag("obj_hit14");
  data.setFlag("obj_hit16");
  EXPECT_TRUE(puzzle->begin(data));
  EXPECT_EQ(puzzle->step(), 2);
  puzzle->input(press("a2"), data);
  puzzle->input(press("a3"), data);
  ASSERT_TRUE(dynamic_cast<TokenSwapPuzzle&>(*puzzle).moving());
  dynamic_cast<TokenSwapPuzzle&>(*puzzle).finishMove();

  // Every later showing lays the start layout out again until solved.
  puzzle = definition->create(data);
  EXPECT_EQ(puzzle->phase(), Phase::kPlaying);
  EXPECT_EQ(dynamic_cast<TokenSwapPuzzle&>(*puzzle).layout(), kThreeBranchStart);
  data.setFlag("puzzlesolved13");
  EXPECT_EQ(definition->create(data)->phase(), Phase::kSolved);
}

TEST(TokenSwapPuzzle, DataFaultsNameLineAndProblem) {
  std::string solved = kThreeBranchBoard;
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

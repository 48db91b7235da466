#pragma once
// The token board the board tests share: cells 1-5 in a chain, with 7
// hanging off 2, 6 off 3 and 8 off 4; five tokens that must end on cells 1 to
// 5 in order. The start is nine moves away. Its three sockets are obj_hit14
// to 16 and it solves puzzlesolved13.

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "framework/puzzles/token_board.h"
#include "framework/puzzles/token_swap_puzzle.h"
#include "puzzle_fixture.h"

namespace pelverine::framework::puzzles {

// As a puzzle file's entry; fault lines count from the opening newline.
constexpr const char* kThreeBranchBoard = R"(
kind: TokenSwapPuzzle
flag: 13
steps: 4
sockets: [obj_hit14, obj_hit15, obj_hit16]
cells: 8
tokens: 5
empty_look: 6
joins: [[1, 2], [2, 3], [3, 4], [4, 5], [2, 7], [3, 6], [4, 8]]
start: [2, 1, 0, 5, 0, 3, 0, 4]
target: {1: 1, 2: 2, 3: 3, 4: 4, 5: 5}
reveals: [19]
)";

// The board's joins, start and target as written above.
inline const std::vector<TokenMove> kThreeBranchJoins = {{1, 2}, {2, 3}, {3, 4}, {4, 5},
                                                         {2, 7}, {3, 6}, {4, 8}};
inline const Layout kThreeBranchStart = {2, 1, 0, 5, 0, 3, 0, 4};
inline const Layout kThreeBranchTarget = {1, 2, 3, 4, 5, 0, 0, 0};

// The board alone, for the searches.
inline TokenBoard threeBranchTokenBoard() {
  constexpr int kCells = 8;
  return TokenBoard(kCells, kThreeBranchJoins, kThreeBranchTarget);
}

// A puzzle file holding the board as the puzzle of clip symbol `symbol`.
inline std::string threeBranchBoardFile(std::string_view symbol) {
  std::istringstream lines(kThreeBranchBoard);
  std::string file = std::string(symbol) + ":\n";
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) file += "  " + line + "\n";
  }
  return file;
}

// The board shown against a state store that has the sockets in `filled` set.
struct ThreeBranchBoard {
  std::unique_ptr<PuzzleDefinition> definition = loadPuzzle(kThreeBranchBoard);
  Data data{puzzleLayout()};
  std::unique_ptr<Puzzle> puzzle;

  explicit ThreeBranchBoard(const std::vector<std::string>& filled = {"obj_hit14", "obj_hit15",
                                                                      "obj_hit16"}) {
    for (const std::string& flag : filled) data.setFlag(flag);
    if (definition != nullptr) puzzle = definition->create(data);
  }
  TokenSwapPuzzle& tokens() { return dynamic_cast<TokenSwapPuzzle&>(*puzzle); }
  // Presses each cell in turn, finishing any move the press starts.
  std::optional<Success> presses(const std::vector<int>& cells) {
    std::optional<Success> success;
    for (const int cell : cells) {
      puzzle->input(press("a" + std::to_string(cell)), data);
      if (tokens().moving()) success = tokens().finishMove().success;
    }
    return success;
  }
};

}  // namespace pelverine::framework::puzzles

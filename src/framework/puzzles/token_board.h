#pragma once
// The rules of a board of cells joined in pairs, on which tokens slide one at
// a time along a join into an empty cell, and a bounded breadth-first search
// over its layouts: how many can be reached, how far apart they lie, the
// shortest way to the target. The pack checker uses it to refuse a board
// that starts solved or cannot be solved.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pelverine::framework::puzzles {

// The token on each cell (index = cell number - 1); 0 is an empty cell.
using Layout = std::vector<int>;

struct TokenMove {
  int from = 0;  // cell numbers, 1-based
  int to = 0;
  bool operator==(const TokenMove&) const = default;
};

// Searches stop after this many layouts unless told otherwise; level boards
// have a few thousand.
inline constexpr std::size_t kDefaultSearchBound = 1'000'000;

class TokenBoard {
 public:
  // The most cells and tokens a layout can hold in the search's packed form.
  static constexpr int kMaxCells = 16;
  static constexpr int kMaxTokens = 15;

  // `joins` are pairs of cell numbers; a join works both ways. `target` holds
  // the token each cell must show, 0 for a cell without a target.
  TokenBoard(int cells, const std::vector<TokenMove>& joins, Layout target);

  int cells() const { return cells_; }
  const Layout& target() const { return target_; }
  std::span<const int> neighbours(int cell) const;
  bool joined(int a, int b) const;
  bool meetsTarget(const Layout& layout) const;
  // Every move that `layout` allows, in cell order.
  std::vector<TokenMove> moves(const Layout& layout) const;

 private:
  int cells_;
  std::vector<std::vector<int>> neighbours_;  // index = cell - 1
  Layout target_;
};

// What a search from one layout found.
struct BoardSurvey {
  std::size_t layouts = 0;  // reachable layouts, the start included
  int farthest = 0;         // moves to the farthest of them
  bool complete = false;    // false when the bound stopped the search
};

BoardSurvey surveyBoard(const TokenBoard& board, const Layout& from,
                        std::size_t bound = kDefaultSearchBound);

// The fewest moves from `start` to a layout that meets the target; empty
// when `start` meets it already, nullopt when none is reachable within the
// bound.
std::optional<std::vector<TokenMove>> solveBoard(const TokenBoard& board, const Layout& start,
                                                 std::size_t bound = kDefaultSearchBound);

// Problems that make a board unfit for play; empty when it is fit.
std::vector<std::string> checkBoard(const TokenBoard& board, const Layout& start,
                                    std::size_t bound = kDefaultSearchBound);

}  // namespace pelverine::framework::puzzles

/*
 * Models a board on which tokens slide to empty joined cells, and searches the layouts reachable
 * by such moves. TokenBoard holds the joins and the target and lists the legal moves; search
 * explores breadth first, identifying each layout by a packed 64-bit key. surveyBoard and
 * solveBoard are two uses of that search, one measuring what can be reached and the other
 * recovering a shortest path to the target. checkBoard combines them to report why a start layout
 * is unusable, and must validate the layout first because packing keeps only the low 4 bits of a
 * token.
 */
#include "framework/puzzles/token_board.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace pelverine::framework::puzzles {
namespace {

// Four bits hold tokens 0 to 15, and 16 such cells fill the 64-bit key; a larger board or token
// range would need a wider key.
constexpr unsigned kBitsPerCell = 4;
constexpr std::uint64_t kCellMask = 0xF;

// Cell 1 takes the lowest bits: the layout 3, 0, 5 becomes 3 + 5 * 256 = 1283. Tokens outside 0 to
// 15 would be cut, 16 turning into an empty cell, so two different layouts could share a key.
std::uint64_t pack(const Layout& layout) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < layout.size(); ++i) {
    key |= (static_cast<std::uint64_t>(layout[i]) & kCellMask) << (kBitsPerCell * i);
  }
  return key;
}

// The cell count has to be supplied, since empty cells at the end leave no trace in the key.
Layout unpack(std::uint64_t key, int cells) {
  Layout layout(static_cast<std::size_t>(cells));
  for (std::size_t i = 0; i < layout.size(); ++i) {
    layout[i] = static_cast<int>((key >> (kBitsPerCell * i)) & kCellMask);
  }
  return layout;
}

// Takes the layout by value so the caller can try several moves from the same one. The destination
// must be empty, as TokenBoard::moves ensures, or its token would be overwritten.
Layout applyMove(Layout layout, TokenMove move) {
  auto& from = layout[static_cast<std::size_t>(move.from - 1)];
  layout[static_cast<std::size_t>(move.to - 1)] = from;
  from = 0;
  return layout;
}

// Breadth-first search from `start`, remembering how each layout was first
// reached; stops early at a layout meeting the target when `toTarget`.
struct Search {
  struct Visit {
    // The key of the layout one move earlier. The start names itself as parent, so a walk back
    // must stop at depth 0.
    std::uint64_t parent = 0;
    TokenMove move;
    int depth = 0;
  };
  std::unordered_map<std::uint64_t, Visit> visits;
  std::optional<std::uint64_t> found;
  int farthest = 0;
  // True only when the queue ran empty, meaning the reachable layouts were all seen; it stays
  // false after an early stop at the target or the bound.
  bool complete = false;
};

Search search(const TokenBoard& board, const Layout& start, std::size_t bound, bool toTarget) {
  Search result;
  const std::uint64_t first = pack(start);
  result.visits.emplace(first, Search::Visit{first, {}, 0});
  if (toTarget && board.meetsTarget(start)) {
    result.found = first;
    return result;
  }
  std::deque<std::uint64_t> queue{first};
  while (!queue.empty()) {
    const std::uint64_t key = queue.front();
    queue.pop_front();
    const Layout layout = unpack(key, board.cells());
    const int depth = result.visits.at(key).depth;
    for (const TokenMove move : board.moves(layout)) {
      const Layout next = applyMove(layout, move);
      const std::uint64_t nextKey = pack(next);
      // Breadth-first order makes the first visit one of the shortest ways there, so later
      // arrivals are dropped. This also ends the search on boards where moves can be undone.
      if (result.visits.contains(nextKey)) continue;
      // Tested only for a layout not seen before, so a board with exactly `bound` reachable
      // layouts still completes; the next new one stops it.
      if (result.visits.size() >= bound) return result;
      result.visits.emplace(nextKey, Search::Visit{key, move, depth + 1});
      result.farthest = std::max(result.farthest, depth + 1);
      if (toTarget && board.meetsTarget(next)) {
        result.found = nextKey;
        return result;
      }
      queue.push_back(nextKey);
    }
  }
  result.complete = true;
  return result;
}

}  // namespace

TokenBoard::TokenBoard(int cells, const std::vector<TokenMove>& joins, Layout target)
    : cells_(std::clamp(cells, 0, kMaxCells)),
      neighbours_(static_cast<std::size_t>(cells_)),
      target_(std::move(target)) {
  // A short target is filled up with 0, which asks nothing of those cells, and a long one is cut
  // to the board.
  target_.resize(static_cast<std::size_t>(cells_), 0);
  for (const TokenMove join : joins) {
    if (join.from < 1 || join.from > cells_ || join.to < 1 || join.to > cells_) continue;
    // Joins work in both directions, so 1-2 followed by 2-1 is one join; a second copy would list
    // the same move twice.
    if (join.from == join.to || joined(join.from, join.to)) continue;
    neighbours_[static_cast<std::size_t>(join.from - 1)].push_back(join.to);
    neighbours_[static_cast<std::size_t>(join.to - 1)].push_back(join.from);
  }
  // Sorting makes the order of moves, and so the choice among equally short solutions, independent
  // of the order in which joins were given.
  for (auto& list : neighbours_) std::sort(list.begin(), list.end());
}

// The span looks into the board's own list and must not outlive the board. A cell outside the
// board has no neighbours, which lets joined be asked about any number.
std::span<const int> TokenBoard::neighbours(int cell) const {
  if (cell < 1 || cell > cells_) return {};
  return neighbours_[static_cast<std::size_t>(cell - 1)];
}

bool TokenBoard::joined(int a, int b) const {
  const std::span<const int> list = neighbours(a);
  return std::find(list.begin(), list.end(), b) != list.end();
}

bool TokenBoard::meetsTarget(const Layout& layout) const {
  if (layout.size() != target_.size()) return false;
  for (std::size_t i = 0; i < target_.size(); ++i) {
    // With the target 0, 2 the layout 5, 2 passes and 5, 0 does not: a 0 in the target accepts any
    // content, not just an empty cell.
    if (target_[i] != 0 && layout[i] != target_[i]) return false;
  }
  return true;
}

// On three cells joined in a row, the layout 7, 0, 4 gives the moves 1 to 2 and 3 to 2. A layout
// of the wrong size gives none.
std::vector<TokenMove> TokenBoard::moves(const Layout& layout) const {
  std::vector<TokenMove> result;
  if (layout.size() != static_cast<std::size_t>(cells_)) return result;
  for (int cell = 1; cell <= cells_; ++cell) {
    if (layout[static_cast<std::size_t>(cell - 1)] == 0) continue;
    for (const int next : neighbours(cell)) {
      if (layout[static_cast<std::size_t>(next - 1)] == 0) result.push_back({cell, next});
    }
  }
  return result;
}

// The layout count includes the start. When the survey is not complete, the count and the farthest
// depth describe just the part explored within the bound.
BoardSurvey surveyBoard(const TokenBoard& board, const Layout& from, std::size_t bound) {
  const Search found = search(board, from, bound, false);
  return BoardSurvey{found.visits.size(), found.farthest, found.complete};
}

// An empty path means the start already meets the target; no value means the target is out of
// reach or the bound was hit first.
std::optional<std::vector<TokenMove>> solveBoard(const TokenBoard& board, const Layout& start,
                                                 std::size_t bound) {
  const Search found = search(board, start, bound, true);
  if (!found.found) return std::nullopt;
  std::vector<TokenMove> path;
  // Follows parents from the target back to the start at depth 0, which collects the moves last to
  // first and is why they are reversed afterwards.
  for (std::uint64_t key = *found.found; found.visits.at(key).depth > 0;) {
    const Search::Visit& visit = found.visits.at(key);
    path.push_back(visit.move);
    key = visit.parent;
  }
  std::reverse(path.begin(), path.end());
  return path;
}

// An empty result means a solution was found within the bound. Checks stop at the first problem,
// because the later ones need a layout of the right size with tokens that fit the key.
std::vector<std::string> checkBoard(const TokenBoard& board, const Layout& start,
                                    std::size_t bound) {
  std::vector<std::string> problems;
  if (start.size() != static_cast<std::size_t>(board.cells())) {
    problems.push_back(
        fmt::format("the start layout has {} cells, the board {}", start.size(), board.cells()));
    return problems;
  }
  if (std::any_of(start.begin(), start.end(),
                  [](int token) { return token < 0 || token > TokenBoard::kMaxTokens; })) {
    problems.emplace_back("the start layout holds a token outside 0 to 15");
    return problems;
  }
  if (board.meetsTarget(start)) {
    problems.emplace_back("the start layout already meets the target");
    return problems;
  }
  const std::optional<std::vector<TokenMove>> path = solveBoard(board, start, bound);
  if (!path) {
    // Failing to find a path does not say why, so a second search without a target tells an
    // unreachable target from a bound that was too small.
    const BoardSurvey survey = surveyBoard(board, start, bound);
    problems.push_back(
        survey.complete
            ? fmt::format("no sequence of moves reaches the target; the start reaches only {} "
                          "layouts",
                          survey.layouts)
            : fmt::format("the target was not reached within {} layouts", bound));
  }
  return problems;
}

}  // namespace pelverine::framework::puzzles

/*
 * Turns the YAML fields of a token board into checked parameters, plays the board from presses,
 * and works out presses that solve it. fromYaml builds the board only after its numbers pass their
 * range checks, then tests the start layout. In play, layOut must run first to fill the layout;
 * play changes it at the second press and records the move, and finishMove clears that record and
 * tests the target. swapsToTarget serves the swap form twice: it proves at load that a solution
 * exists and later supplies its moves.
 */
#include "framework/puzzles/token_swap_puzzle.h"

#include <fmt/format.h>

#include <algorithm>

namespace pelverine::framework::puzzles {
namespace {

constexpr std::string_view kCellPrefix = "a";
constexpr int kMaxLook = 999;

// Reads `joins`: a list of [a, b] pairs of cell numbers.
std::optional<std::vector<TokenMove>> readJoins(YamlFields& fields, int cells) {
  const YAML::Node list = fields.node("joins");
  if (!list.IsSequence()) {
    fields.fault(list, "'joins' must be a list of [cell, cell] pairs");
    return std::nullopt;
  }
  std::vector<TokenMove> joins;
  bool ok = true;
  for (const YAML::Node& pair : list) {
    int a = 0;
    int b = 0;
    // decode returns false for a value that is no integer, where as<int>() would throw. The size
    // is tested first, so pair[0] and pair[1] are read only when both exist.
    if (!pair.IsSequence() || pair.size() != 2 || !YAML::convert<int>::decode(pair[0], a) ||
        !YAML::convert<int>::decode(pair[1], b)) {
      fields.fault(pair, "a join is a pair [cell, cell]");
      ok = false;
    } else if (a < 1 || a > cells || b < 1 || b > cells || a == b) {
      fields.fault(pair,
                   fmt::format("the join [{}, {}] must join two cells of 1 to {}", a, b, cells));
      ok = false;
    } else {
      joins.push_back({a, b});
    }
  }
  if (!ok) return std::nullopt;
  return joins;
}

// Reads `target`: a map from cell number to the token it must show.
std::optional<Layout> readTarget(YamlFields& fields, int cells, int tokens) {
  const YAML::Node map = fields.node("target");
  if (!map.IsMap() || map.size() == 0) {
    fields.fault(map, "'target' must map cells to their tokens");
    return std::nullopt;
  }
  // Cells the map leaves out keep 0, which means no target: with 4 cells, a map of just cell 4 to
  // token 2 becomes [0, 0, 0, 2].
  Layout target(static_cast<std::size_t>(cells), 0);
  bool ok = true;
  for (const auto& entry : map) {
    int cell = 0;
    int token = 0;
    if (!YAML::convert<int>::decode(entry.first, cell) ||
        !YAML::convert<int>::decode(entry.second, token) || cell < 1 || cell > cells || token < 1 ||
        token > tokens) {
      fields.fault(entry.first, fmt::format("a target gives a cell of 1 to {} a token of 1 to {}",
                                            cells, tokens));
      ok = false;
    } else {
      target[static_cast<std::size_t>(cell - 1)] = token;
    }
  }
  if (!ok) return std::nullopt;
  return target;
}

// The swaps that carry each token of `start` to its target cell. Cells are
// settled farthest first from a root of each group of joined cells, so the
// cells still open stay joined and every token can reach its cell through
// them. Empty when the tokens cannot all reach their cells.
std::optional<std::vector<TokenMove>> swapsToTarget(const TokenBoard& board, Layout layout) {
  const int cells = board.cells();
  const auto at = [](int cell) { return static_cast<std::size_t>(cell - 1); };
  // The breadth-first search adds a cell to its group after the neighbour it was found from.
  // Reversed, that neighbour is settled later, so the open cells still hang together through such
  // neighbours. For joins 1-2 and 2-3 the group is 1, 2, 3 and the order 3, 2, 1.
  std::vector<int> order;
  std::vector<bool> seen(static_cast<std::size_t>(cells), false);
  for (int root = 1; root <= cells; ++root) {
    if (seen[at(root)]) continue;
    std::vector<int> group{root};
    seen[at(root)] = true;
    for (std::size_t i = 0; i < group.size(); ++i) {
      for (const int next : board.neighbours(group[i])) {
        if (!seen[at(next)]) {
          seen[at(next)] = true;
          group.push_back(next);
        }
      }
    }
    order.insert(order.end(), group.rbegin(), group.rend());
  }
  std::vector<bool> settled(static_cast<std::size_t>(cells), false);
  std::vector<TokenMove> swaps;
  for (const int cell : order) {
    const int wanted = board.target()[at(cell)];
    // The nearest open cell holding the wanted token, found from `cell`.
    std::vector<int> from(static_cast<std::size_t>(cells), 0);
    std::vector<int> queue{cell};
    // A 0 in from means not visited, which works because cells count from 1. The start points to
    // itself, so no neighbour queues it again.
    from[at(cell)] = cell;
    int found = 0;
    for (std::size_t i = 0; i < queue.size() && found == 0; ++i) {
      if (layout[at(queue[i])] == wanted) found = queue[i];
      for (const int next : board.neighbours(queue[i])) {
        if (from[at(next)] == 0 && !settled[at(next)]) {
          from[at(next)] = queue[i];
          queue.push_back(next);
        }
      }
    }
    // Joins never leave a group, so this happens when the group has fewer of a token than its
    // targets ask for.
    if (found == 0) return std::nullopt;
    // Walks back along from, carrying the token one join per swap. With joins 1-2 and 2-3, layout
    // [3, 1, 2] and target [1, 2, 3], cell 3 finds its token on cell 1; the two swaps give [1, 3,
    // 2] and then [1, 2, 3]. A token already on its cell needs no swap.
    for (int step = found; step != cell; step = from[at(step)]) {
      const int next = from[at(step)];
      std::swap(layout[at(step)], layout[at(next)]);
      swaps.push_back({step, next});
    }
    settled[at(cell)] = true;
  }
  return swaps;
}

}  // namespace

std::optional<TokenSwapParams> TokenSwapParams::fromYaml(YamlFields& fields) {
  ParamsReader<TokenSwapParams> reader(
      fields, {"cells", "tokens", "empty_look", "joins", "start", "target", "form"});
  TokenSwapParams& params = reader.params;
  const std::optional<int> cells = fields.integer("cells", 2, TokenBoard::kMaxCells);
  const std::optional<int> tokens = fields.integer("tokens", 1, TokenBoard::kMaxTokens);
  if (!cells || !tokens) return std::nullopt;
  params.tokens = *tokens;
  const std::optional<std::string> form = fields.optionalText("form");
  if (form && *form != "slide" && *form != "swap") {
    fields.fault(fields.node("form"),
                 fmt::format("'form' is '{}'; a token board is slide or swap", *form));
  }
  params.swaps = form == "swap";
  // With 4 tokens the looks 1 to 4 are taken and the default is 5. A faulty empty_look also falls
  // back to this, so the test below adds no second fault for it.
  params.emptyLook = fields.optionalInteger("empty_look", 1, kMaxLook).value_or(*tokens + 1);
  if (params.emptyLook <= *tokens) {
    fields.fault(fields.node("empty_look"),
                 fmt::format("the empty look {} is one of the token looks 1 to {}",
                             params.emptyLook, *tokens));
  }

  const std::optional<std::vector<TokenMove>> joins = readJoins(fields, *cells);
  const std::optional<Layout> target = readTarget(fields, *cells, *tokens);
  const std::optional<std::vector<int>> start = fields.integers("start", 0, *tokens, true);
  if (start && start->size() != static_cast<std::size_t>(*cells)) {
    fields.fault(fields.node("start"),
                 fmt::format("'start' lists {} cells, the board has {}", start->size(), *cells));
  }
  if (reader.faulted() || !joins || !target || !start) return std::nullopt;

  params.board = TokenBoard(*cells, *joins, *target);
  params.start = *start;
  // The swap tests form one chain because swapsToTarget needs a full board: it would search for a
  // target of 0 as if that were a token.
  if (params.swaps) {
    // A full board: every cell starts with a token and has a target token.
    if (std::find(start->begin(), start->end(), 0) != start->end() ||
        std::find(target->begin(), target->end(), 0) != target->end()) {
      fields.fault(fields.node("start"), "a swap board has a token and a target in every cell");
    } else if (params.board.meetsTarget(params.start)) {
      fields.fault(fields.node("start"), "the start layout already meets the target");
    } else if (!swapsToTarget(params.board, params.start)) {
      fields.fault(fields.node("start"),
                   "a token cannot reach its target cell: each group of joined cells must "
                   "start with the tokens it must end with");
    }
  } else {
    for (const std::string& problem : checkBoard(params.board, params.start)) {
      fields.fault(fields.node("start"), problem);
    }
  }
  return reader.result();
}

TokenSwapPuzzle::TokenSwapPuzzle(const TokenSwapParams& params)
    : Puzzle(params.frame), params_(params) {}

void TokenSwapPuzzle::layOut() {
  layout_ = params_.start;
  selected_.reset();
  moving_.reset();
}

// Gives 0 for a cell number outside the layout, which is every number while layout_ is still empty
// before layOut.
int TokenSwapPuzzle::look(int cell) const {
  if (cell < 1 || cell > static_cast<int>(layout_.size())) return 0;
  const int token = layout_[static_cast<std::size_t>(cell - 1)];
  return token == 0 ? params_.emptyLook : token;
}

Response TokenSwapPuzzle::play(const PointerInput& pointer, const Data& /*data*/) {
  Response response;
  const int cell = elementNumber(pointer.element, kCellPrefix);
  // The shield covers the cells while a move plays.
  if (pointer.phase != PointerPhase::kDown || moving_ || cell < 1 || cell > params_.board.cells()) {
    return response;
  }
  response.reached = true;
  const bool empty = layout_[static_cast<std::size_t>(cell - 1)] == 0;
  if (!selected_) {
    if (!empty) selected_ = cell;
    return response;
  }
  // A second press always ends the selection; it moves the token only into
  // an empty neighbour, or in the swap form swaps it with a neighbour.
  const int from = *selected_;
  // In the slide form a press on another token therefore only deselects and does not select that
  // one. Pressing the selected cell again moves nothing in either form: the cell is not empty, and
  // readJoins refuses a join of a cell with itself.
  selected_.reset();
  if (params_.swaps) {
    if (params_.board.joined(from, cell)) {
      std::swap(layout_[static_cast<std::size_t>(from - 1)],
                layout_[static_cast<std::size_t>(cell - 1)]);
      moving_ = TokenMove{from, cell};
    }
  } else if (empty && params_.board.joined(from, cell)) {
    auto& source = layout_[static_cast<std::size_t>(from - 1)];
    layout_[static_cast<std::size_t>(cell - 1)] = source;
    source = 0;
    // The layout already holds the result while the move plays; moving_ blocks further presses
    // until finishMove clears it.
    moving_ = TokenMove{from, cell};
  }
  return response;
}

Response TokenSwapPuzzle::finishMove() {
  Response response;
  // A call with no move pending does nothing, so a repeated call cannot report the success twice.
  if (!moving_ || phase() != Phase::kPlaying) return response;
  moving_.reset();
  if (params_.board.meetsTarget(layout_)) {
    Success success = succeed(TokenSwapParams::kOpeningDelay, false);
    success.shieldDelay = TokenSwapParams::kShieldDelay;
    success.flagDelay = TokenSwapParams::kOpeningDelay;
    response.success = std::move(success);
  }
  return response;
}

// Each move becomes a press on its from cell and then one on its to cell. play ignores presses
// while moving_ is set, so finishMove must run after each pair before the next can take effect.
std::vector<PointerInput> TokenSwapDefinition::solvingInputs() const {
  std::vector<PointerInput> inputs;
  if (params_.frame.cover) inputs.push_back({PointerPhase::kTap, std::string{kCoverElement}});
  const std::optional<std::vector<TokenMove>> path =
      params_.swaps ? swapsToTarget(params_.board, params_.start)
                    : solveBoard(params_.board, params_.start);
  for (const TokenMove move : path.value_or(std::vector<TokenMove>{})) {
    inputs.push_back({PointerPhase::kDown, numberedElement(kCellPrefix, move.from)});
    inputs.push_back({PointerPhase::kDown, numberedElement(kCellPrefix, move.to)});
  }
  return inputs;
}

}  // namespace pelverine::framework::puzzles

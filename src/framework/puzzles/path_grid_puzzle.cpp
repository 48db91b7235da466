/*
 * Checks the solution paths of a grid puzzle and runs the board on which they are drawn. The first
 * and last cell of each path become the pair's endpoints, and the cells between serve only for the
 * solution and the solved layout, so the player may take another route. Cell numbers start at 1
 * and index the per-cell vectors directly, which is why those hold one entry more than there are
 * cells. Drawing is governed by start_ and head_, both 0 while no path is open, and joined_ counts
 * towards success. A layout must size the vectors before a press is played.
 */
#include "framework/puzzles/path_grid_puzzle.h"

#include <fmt/format.h>

#include <cstdlib>

namespace pelverine::framework::puzzles {
namespace {

constexpr int kMaxSide = 16;
// Each pair shows its own colour step after the empty one; a cell's art
// holds a step per colour.
constexpr int kMaxPaths = 8;
// A path's ends are no neighbours, so it runs over at least one cell between them.
constexpr int kShortestPath = 3;
constexpr std::string_view kCellPrefix = "a";

}  // namespace

std::optional<PathGridParams> PathGridParams::fromYaml(YamlFields& fields) {
  ParamsReader<PathGridParams> reader(fields, {"columns", "rows", "paths"});
  PathGridParams& params = reader.params;
  // The grid's size is settled before the paths are read, because cell numbers and neighbourhood
  // both depend on it.
  params.columns = fields.optionalInteger("columns", 2, kMaxSide).value_or(params.columns);
  params.rows = fields.optionalInteger("rows", 2, kMaxSide).value_or(params.rows);

  const YAML::Node paths = fields.node("paths");
  if (!paths.IsSequence() || paths.size() == 0 || paths.size() > std::size_t{kMaxPaths}) {
    fields.fault(paths, fmt::format("'paths' is a list of 1 to {} paths, each a list of cells "
                                    "from one endpoint to the other",
                                    kMaxPaths));
  } else {
    // Per cell, the number of the path that has claimed it, 0 while it is free.
    std::vector<int> owner(static_cast<std::size_t>(params.cells()) + 1, 0);
    for (const YAML::Node& path : paths) {
      const int number = static_cast<int>(params.paths.size()) + 1;
      std::vector<int> cells;
      bool readable = path.IsSequence();
      for (const YAML::Node& item : path) {
        int cell = 0;
        // The range test must come before the cell is used below as an index into the owner list.
        if (!item.IsScalar() || !YAML::convert<int>::decode(item, cell) || cell < 1 ||
            cell > params.cells()) {
          readable = false;
          break;
        }
        cells.push_back(cell);
      }
      if (!readable) {
        fields.fault(path,
                     fmt::format("path {} must list cells from 1 to {}", number, params.cells()));
        continue;
      }
      if (static_cast<int>(cells.size()) < kShortestPath) {
        fields.fault(path, fmt::format("path {} needs at least {} cells", number, kShortestPath));
        continue;
      }
      for (std::size_t i = 0; i < cells.size(); ++i) {
        // The claim is recorded cell by cell, so this catches a path that crosses itself as well
        // as two paths that share a cell. Sharing must be refused because each cell can hold just
        // one colour.
        int& taken = owner[static_cast<std::size_t>(cells[i])];
        if (taken != 0) {
          fields.fault(path,
                       fmt::format("cell {} lies on path {} and path {}", cells[i], taken, number));
        }
        taken = number;
        if (i > 0 && !params.neighbours(cells[i - 1], cells[i])) {
          fields.fault(path, fmt::format("path {} jumps from cell {} to cell {}, which are no "
                                         "neighbours",
                                         number, cells[i - 1], cells[i]));
        }
      }
      // If the ends were neighbours, pressing one and then the other would join the pair with no
      // cell between them.
      if (params.neighbours(cells.front(), cells.back())) {
        fields.fault(path, fmt::format("path {} ends on cells {} and {}, which are neighbours",
                                       number, cells.front(), cells.back()));
      }
      params.paths.push_back(std::move(cells));
    }
  }
  return reader.result();
}

PathGridPuzzle::PathGridPuzzle(const PathGridParams& params)
    : Puzzle(params.frame), params_(params) {}

// Comparing rows first keeps the grid from wrapping at its edges. With 5 columns, cells 5 and 6
// differ by 1 but lie in different rows, so they are no neighbours, while 7 and 12 differ by 5 and
// are. A cell is not its own neighbour, which is why pressing the head again clears the board.
bool PathGridParams::neighbours(int a, int b) const {
  const int rowA = (a - 1) / columns;
  const int rowB = (b - 1) / columns;
  if (rowA == rowB) return std::abs(a - b) == 1;
  return std::abs(a - b) == columns;
}

void PathGridPuzzle::layOut() {
  const auto size = static_cast<std::size_t>(params_.cells()) + 1;
  pairOfEndpoint_.assign(size, 0);
  for (std::size_t pair = 0; pair < params_.paths.size(); ++pair) {
    const std::vector<int>& path = params_.paths[pair];
    pairOfEndpoint_[static_cast<std::size_t>(path.front())] = static_cast<int>(pair) + 1;
    pairOfEndpoint_[static_cast<std::size_t>(path.back())] = static_cast<int>(pair) + 1;
  }
  // Must come after the endpoints are filled in, because clear copies them into the colours.
  clear();
}

void PathGridPuzzle::layOutSolved() {
  // Run first to size the glow vector and close any open path; the solution's colours are then
  // laid over the bare endpoints.
  layOut();
  colour_ = params_.solutionPaths();
  for (std::size_t cell = 0; cell < colour_.size(); ++cell) glow_[cell] = colour_[cell] != 0;
  joined_ = static_cast<int>(params_.paths.size());
}

void PathGridPuzzle::clear() {
  // Endpoints keep their colour for good; every other cell empties.
  colour_ = pairOfEndpoint_;
  glow_.assign(colour_.size(), false);
  start_ = 0;
  head_ = 0;
  joined_ = 0;
}

// A cell outside the grid reads as empty. Pair 3 is shown as step 4, since step 1 is taken by the
// empty cell.
int PathGridPuzzle::look(int cell) const {
  if (cell < 1 || cell > params_.cells()) return 1;
  return colour_[static_cast<std::size_t>(cell)] + 1;
}

bool PathGridPuzzle::glows(int cell) const {
  return cell >= 1 && cell <= params_.cells() && glow_[static_cast<std::size_t>(cell)];
}

Response PathGridPuzzle::play(const PointerInput& pointer, const Data& /*data*/) {
  Response response;
  const int cell = elementNumber(pointer.element, kCellPrefix);
  if (cell < 1 || cell > params_.cells()) return response;
  // The release of a press belongs to the cell too; only the press acts.
  response.reached = true;
  if (pointer.phase != PointerPhase::kDown) return response;
  const auto at = static_cast<std::size_t>(cell);

  if (head_ == 0) {
    // No path is drawn: an endpoint starts one, any other cell does nothing.
    if (pairOfEndpoint_[at] == 0) return response;
    start_ = cell;
    head_ = cell;
    glow_[at] = true;
  } else if (!params_.neighbours(head_, cell)) {
    // A press that clears the board does nothing more: even on an endpoint, it takes another press
    // to start a new path.
    clear();
  } else if (colour_[at] == 0) {
    // The colour is looked up from the starting endpoint, so start_ must stay set for as long as
    // head_ is.
    colour_[at] = pairOfEndpoint_[static_cast<std::size_t>(start_)];
    glow_[at] = true;
    head_ = cell;
  } else {
    const int pair = pairOfEndpoint_[static_cast<std::size_t>(start_)];
    // Endpoints keep their colour, so the partner is met here and not in the empty-cell branch.
    // The test against start_ is needed because the starting endpoint belongs to the same pair and
    // would otherwise close a loop as a join.
    if (cell != start_ && pairOfEndpoint_[at] == pair) {
      glow_[at] = true;
      ++joined_;
      // Closes the path, so the next press has to begin on an endpoint again.
      start_ = 0;
      head_ = 0;
    } else {
      clear();
    }
  }
  if (joined_ >= static_cast<int>(params_.paths.size())) {
    // The board solves a moment later and keeps input open meanwhile; the
    // flag waits with the opening, and leaving the view writes it at once.
    Success success = succeed(PathGridParams::kOpeningDelay, false);
    success.flagDelay = success.openingDelay;
    response.success = success;
  }
  return response;
}

// Relies on the reading having refused shared cells; otherwise a later path would overwrite an
// earlier one.
std::vector<int> PathGridParams::solutionPaths() const {
  std::vector<int> pathOfCell(static_cast<std::size_t>(cells()) + 1, 0);
  for (std::size_t pair = 0; pair < paths.size(); ++pair) {
    for (const int cell : paths[pair]) {
      pathOfCell[static_cast<std::size_t>(cell)] = static_cast<int>(pair) + 1;
    }
  }
  return pathOfCell;
}

// Drops the unused entry 0, so the first look belongs to cell 1. On a 3 by 2 grid with the single
// path 1, 2, 3, the looks are 2, 2, 2, 1, 1, 1.
std::vector<int> PathGridDefinition::solution() const {
  // Cell N's look is its path's colour step, 1 (empty) off every path.
  const std::vector<int> pathOfCell = params_.solutionPaths();
  std::vector<int> looks;
  looks.reserve(pathOfCell.size() - 1);
  for (std::size_t cell = 1; cell < pathOfCell.size(); ++cell)
    looks.push_back(pathOfCell[cell] + 1);
  return looks;
}

// Uses presses, since play ignores releases. Paths can follow one another directly: the last cell
// of one closes it, and the first cell of the next is an endpoint that starts afresh.
std::vector<PointerInput> PathGridDefinition::solvingInputs() const {
  std::vector<PointerInput> inputs;
  for (const std::vector<int>& path : params_.paths) {
    for (const int cell : path) {
      inputs.push_back({PointerPhase::kDown, numberedElement(kCellPrefix, cell)});
    }
  }
  return inputs;
}

}  // namespace pelverine::framework::puzzles

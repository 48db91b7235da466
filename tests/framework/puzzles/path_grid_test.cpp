// Path grids: paths drawn by presses from an endpoint to its partner, every
// wrong press clearing the whole board, a pair joined twice counting twice,
// the unlocked solve with its flag held back, and the faults of a solution.

#include <gtest/gtest.h>

#include "framework/content/puzzle_look.h"
#include "framework/puzzles/path_grid_puzzle.h"
#include "puzzle_fixture.h"

namespace pelverine::framework::puzzles {
namespace {

//  1  2  3  4  5      pair 1: 1-2-3
//  6  7  8  9 10      pair 2: 6-7-8-9
// 11 12 13 14 15      pair 3: 11-16-21-22
// 16 17 18 19 20      pair 4: 13-18-23-24-25
// 21 22 23 24 25
constexpr const char* kGrid = R"(
kind: PathGridPuzzle
flag: 10
steps: 2
paths:
  - [1, 2, 3]
  - [6, 7, 8, 9]
  - [11, 16, 21, 22]
  - [13, 18, 23, 24, 25]
reveals: [6]
)";

std::vector<PointerInput> presses(const std::vector<int>& cells) {
  std::vector<PointerInput> inputs;
  inputs.reserve(cells.size());
  for (const int cell : cells) inputs.push_back(press("a" + std::to_string(cell)));
  return inputs;
}

TEST(PathGridPuzzle, PressesDrawAPathFromAnEndpointToItsPartner) {
  const auto definition = loadPuzzle(kGrid);
  ASSERT_NE(definition, nullptr);
  Data data(puzzleLayout());
  auto puzzle = definition->create(data);
  auto& grid = dynamic_cast<PathGridPuzzle&>(*puzzle);
  EXPECT_EQ(grid.look(1), 2);
  EXPECT_EQ(grid.look(25), 5);
  EXPECT_EQ(grid.look(2), 1);

  // An empty cell starts nothing; a tap's release is taken but does nothing.
  Response response = puzzle->input(press("a2"), data);
  EXPECT_TRUE(response.reached);
  EXPECT_TRUE(response.sound.empty()) << "the grid plays no sound";
  EXPECT_FALSE(grid.drawing());
  EXPECT_TRUE(puzzle->input(tap("a1"), data).reached);
  EXPECT_FALSE(grid.drawing());

  feed(*puzzle, presses({1, 2}), data);
  EXPECT_TRUE(grid.drawing());
  EXPECT_EQ(grid.look(2), 2);
  EXPECT_TRUE(grid.glows(1) && grid.glows(2));
  feed(*puzzle, presses({3}), data);
  EXPECT_FALSE(grid.drawing());
  EXPECT_EQ(grid.joined(), 1);
  EXPECT_TRUE(grid.glows(3)) << "a joined path keeps its colour and glow";

  // The view shows each cell's colour and glow.
  const auto steps = content::elementSteps(*definition, *puzzle);
  ASSERT_EQ(steps.size(), 25u);
  EXPECT_EQ(steps[1].element, "a2");
  EXPECT_EQ(steps[1].step, 2);
  const auto glows = content::elementGlows(*puzzle);
  ASSERT_EQ(glows.size(), 25u);
  EXPECT_TRUE(glows[1].lit);
  EXPECT_FALSE(glows[4].lit);
}

TEST(PathGridPuzzle, AnyWrongPressClearsTheWholeBoard) {
  const auto definition = loadPuzzle(kGrid);
  ASSERT_NE(definition, nullptr);
  Data data(puzzleLayout());
  struct Case {
    const char* what;
    std::vector<int> drawn;  // after pair 1 is joined
    int wrong;
  };
  const std::vector<Case> cases = {
      {"a cell two steps from the head", {13, 14}, 16},
      {"the head itself", {13, 14}, 14},
      {"back onto the path being drawn", {13, 14, 15}, 14},
      {"the start endpoint", {13, 14}, 13},
      {"an endpoint of another pair", {6}, 1},
      {"a joined path", {6, 7}, 2},
  };
  for (const Case& c : cases) {
    auto puzzle = definition->create(data);
    auto& grid = dynamic_cast<PathGridPuzzle&>(*puzzle);
    feed(*puzzle, presses({1, 2, 3}), data);
    feed(*puzzle, presses(c.drawn), data);
    feed(*puzzle, presses({c.wrong}), data);
    EXPECT_FALSE(grid.drawing()) << c.what;
    EXPECT_EQ(grid.joined(), 0) << c.what;
    EXPECT_EQ(grid.look(2), 1) << c.what << ": a joined path is lost";
    EXPECT_EQ(grid.look(3), 2) << c.what << ": endpoints keep their colour";
    for (int cell = 1; cell <= 25; ++cell) EXPECT_FALSE(grid.glows(cell)) << c.what;
  }
}

TEST(PathGridPuzzle, EveryJoinedPathCountsAndTheSolveKeepsInputOpen) {
  const auto definition = loadPuzzle(kGrid);
  ASSERT_NE(definition, nullptr);
  Data data(puzzleLayout());
  auto puzzle = definition->create(data);
  auto& grid = dynamic_cast<PathGridPuzzle&>(*puzzle);

  // Pair 4 joined by a route of its own, then again along the solution's:
  // two paths between the same endpoints count twice, and either end may start.
  feed(*puzzle, presses({25, 20, 15, 14, 13}), data);
  feed(*puzzle, presses({13, 18, 23, 24, 25}), data);
  EXPECT_EQ(grid.joined(), 2);
  EXPECT_FALSE(feed(*puzzle, presses({9, 8, 7, 6}), data));
  const std::optional<Success> success = feed(*puzzle, presses({1, 2, 3}), data);
  ASSERT_TRUE(success) << "four joined paths solve the board, pair 3 never joined";
  EXPECT_FALSE(success->lockInput);
  EXPECT_EQ(success->openingDelay, Milliseconds{500});
  EXPECT_EQ(success->flagDelay, Milliseconds{500});
  EXPECT_EQ(success->openingStep, 2);
  EXPECT_EQ(puzzle->phase(), Phase::kOpening);

  // Shown again once solved, the board draws the solution's paths, since
  // the ones drawn here are not kept.
  data.setFlag("puzzlesolved10");
  const auto solved = definition->create(data);
  EXPECT_EQ(solved->step(), 2);
  const auto& solvedGrid = dynamic_cast<PathGridPuzzle&>(*solved);
  EXPECT_EQ(solvedGrid.look(2), 2);
  EXPECT_EQ(solvedGrid.look(16), 4);
  EXPECT_EQ(solvedGrid.look(24), 5);
  EXPECT_EQ(solvedGrid.look(5), 1);
  EXPECT_TRUE(solvedGrid.glows(21) && !solvedGrid.glows(5));
}

TEST(PathGridPuzzle, TheSolutionIsCheckedAndSolvesTheBoard) {
  const auto definition = loadPuzzle(kGrid);
  ASSERT_NE(definition, nullptr);
  Data data(puzzleLayout());
  auto puzzle = definition->create(data);
  EXPECT_TRUE(feed(*puzzle, definition->solvingInputs(), data));

  struct Case {
    const char* paths;
    const char* fault;
  };
  const std::vector<Case> cases = {
      {"[[1, 2, 8]]", "path 1 jumps from cell 2 to cell 8, which are no neighbours"},
      {"[[5, 6, 7]]", "path 1 jumps from cell 5 to cell 6"},
      {"[[1, 2, 3], [7, 2, 12]]", "cell 2 lies on path 1 and path 2"},
      {"[[1, 2, 7, 6]]", "path 1 ends on cells 1 and 6, which are neighbours"},
      {"[[1, 2]]", "path 1 needs at least 3 cells"},
      {"[[1, 2, 26]]", "path 1 must list cells from 1 to 25"},
      {"[]", "'paths' is a list of 1 to 8 paths"},
  };
  for (const Case& c : cases) {
    const std::string faults =
        loadFaults(std::string("kind: PathGridPuzzle\nflag: 10\nsteps: 2\npaths: ") + c.paths);
    EXPECT_NE(faults.find(c.fault), std::string::npos) << c.paths << "\n" << faults;
  }
}

}  // namespace
}  // namespace pelverine::framework::puzzles

#pragma once
// A grid of cells on which the player joins pairs of coloured endpoints by
// pressing a path of neighbouring cells, one cell at a time. A path starts on
// an endpoint, takes its colour into each empty neighbour pressed and ends on
// the endpoint's partner; any other press while a path is drawn (a cell that
// is not a neighbour of its head, the head itself, or a coloured cell that is
// not the partner) clears the whole board, joined paths included. Every
// joined path counts, even a second one between a pair already joined; the
// board solves once the count reaches the number of pairs. Cells answer the
// press itself, not its release, and play no sound.

#include <memory>
#include <string>
#include <vector>

#include "framework/puzzles/kind_definition.h"
#include "framework/puzzles/puzzle.h"

namespace pelverine::framework::puzzles {

struct PathGridParams {
  Frame frame;
  int columns = 5;
  int rows = 5;
  // The solution, one path per pair of endpoints: the cells (numbered 1 to
  // columns x rows, row by row) from one endpoint to the other. Its two ends
  // are the pair's endpoints, which show colour K + 1 for path K (1-based).
  std::vector<std::vector<int>> paths;

  static constexpr Milliseconds kOpeningDelay{500};

  static std::optional<PathGridParams> fromYaml(YamlFields& fields);
  int cells() const { return columns * rows; }
  // Per cell (index 1 to cells(); index 0 unused): the path K (1-based)
  // that runs over it in the solution, 0 for none.
  std::vector<int> solutionPaths() const;
  // Cells side by side in a row, or one above the other.
  bool neighbours(int a, int b) const;
};

class PathGridPuzzle : public Puzzle {
 public:
  explicit PathGridPuzzle(const PathGridParams& params);

  int cells() const { return params_.cells(); }
  // The step cell N shows: 1 empty, K + 1 in the colour of pair K.
  int look(int cell) const;
  // Whether cell N glows: it lies on a path being drawn or joined.
  bool glows(int cell) const;
  // Paths joined so far.
  int joined() const { return joined_; }
  bool drawing() const { return head_ != 0; }

 protected:
  void layOut() override;
  // Solved on an earlier showing: the paths the player drew are not kept,
  // so the board shows the solution's, each joined and glowing.
  void layOutSolved() override;
  Response play(const PointerInput& pointer, const Data& data) override;

 private:
  void clear();

  PathGridParams params_;
  std::vector<int> pairOfEndpoint_;  // per cell: the pair it ends, 0 for none
  std::vector<int> colour_;          // per cell: the pair whose colour it shows, 0 for none
  std::vector<bool> glow_;
  int start_ = 0;  // the endpoint the path being drawn started on
  int head_ = 0;   // the path's last cell; 0 while no path is drawn
  int joined_ = 0;
};

class PathGridDefinition
    : public KindDefinition<PathGridDefinition, PathGridParams, PathGridPuzzle> {
 public:
  using KindDefinition::KindDefinition;

  std::string_view kind() const override { return "PathGridPuzzle"; }
  // The colour step of every cell once the solution's paths are drawn.
  std::vector<int> solution() const override;
  // Each path pressed from its first endpoint to its last.
  std::vector<PointerInput> solvingInputs() const override;
};

}  // namespace pelverine::framework::puzzles

#pragma once
// How a puzzle's state shows on the named elements of its clip, kind by kind.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/puzzles/puzzle.h"
#include "platform/display/clip.h"
#include "platform/render/renderer.h"

namespace pelverine::framework::content {

// One element of a puzzle clip and the step of its own art it shows.
struct ElementStep {
  std::string element;
  int step = 1;
};

// The element steps `puzzle`, a showing of `definition`, reports: a dial
// lock's dials, a sequence lock's counter, a token board's cells. Empty for
// kinds whose elements keep the clip's own look.
std::vector<ElementStep> elementSteps(const puzzles::PuzzleDefinition& definition,
                                      const puzzles::Puzzle& puzzle);

// One element of a puzzle clip that can show the selection glow, and whether
// it shows it now.
struct ElementGlow {
  std::string element;
  bool lit = false;
};

// The glow of a selected element: a tight, bright white halo around its
// pictures, as strong as the display draws one.
render::Glow selectionGlow();

// The elements of `puzzle` that a press can select, each lit while it is the
// selection: a token board's cells, the selected one lit. Empty for kinds
// without a selection.
std::vector<ElementGlow> elementGlows(const puzzles::Puzzle& puzzle);

// The highest step of its own art each element of `definition`'s look can
// show: a dial its last step, a counter one past the sequence's length, a
// board cell its highest look. Art with fewer steps cannot show the puzzle.
std::vector<ElementStep> highestElementSteps(const puzzles::PuzzleDefinition& definition);

// The element that shows cell `cell` of a token board.
std::string tokenCellElement(int cell);
// The element that shows socket `socket` (1-based) of a puzzle.
std::string socketElement(int socket);

// The elements of `definition`'s clip that must exist for its look and its
// inputs (the pack checker requires each).
std::vector<std::string> lookElements(const puzzles::PuzzleDefinition& definition);

}  // namespace pelverine::framework::content

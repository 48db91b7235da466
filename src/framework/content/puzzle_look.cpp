// Element steps of the puzzle kinds.
#include "framework/content/puzzle_look.h"

#include <algorithm>

#include "framework/puzzles/dial_lock.h"
#include "framework/puzzles/path_grid_puzzle.h"
#include "framework/puzzles/pattern_rounds_board.h"
#include "framework/puzzles/press_sequence_lock.h"
#include "framework/puzzles/token_swap_puzzle.h"

namespace pelverine::framework::content {

namespace {
// The one name for the counter in the reported steps, the highest steps and the required elements
// below, so the three lists cannot drift apart on it.
constexpr std::string_view kCounterElement = "m1";
constexpr std::string_view kCellPrefix = "a";
constexpr std::string_view kSocketPrefix = "v";
constexpr float kSelectionGlowRadius = 5.0f;    // stage units
constexpr float kSelectionGlowStrength = 2.0f;  // the display's strongest glow
}  // namespace

// Token boards and path grids both name their cells through here, so the steps, the glows and the
// required elements of a cell land on the same element.
std::string tokenCellElement(int cell) { return puzzles::numberedElement(kCellPrefix, cell); }
std::string socketElement(int socket) { return puzzles::numberedElement(kSocketPrefix, socket); }

// The casts are tried in turn and the first kind that matches fills the list; a puzzle of another
// kind falls through and returns it empty. The list is built afresh from the puzzle's present
// state at each call, so it has to be asked for again after a change.
std::vector<ElementStep> elementSteps(const puzzles::PuzzleDefinition& definition,
                                      const puzzles::Puzzle& puzzle) {
  std::vector<ElementStep> steps;
  if (const auto* dials = dynamic_cast<const puzzles::DialLock*>(&puzzle)) {
    // Dials are numbered from 1, and the lock itself names the element of each.
    for (int dial = 1; dial <= dials->dialCount(); ++dial) {
      steps.push_back({dials->dialElement(dial), dials->dialStep(dial)});
    }
  } else if (const auto* sequence = dynamic_cast<const puzzles::PressSequenceLock*>(&puzzle)) {
    // The running lock knows its progress, but whether it has a counter or lights stands in its
    // definition. A definition of another kind yields null here and no steps, not a failure.
    const auto* params = dynamic_cast<const puzzles::PressSequenceDefinition*>(&definition);
    if (params != nullptr && params->params().counter) {
      steps.push_back({std::string{kCounterElement}, sequence->counterStep()});
    }
    // Lights are independent of the counter: a lock may report both, either or neither. A light's
    // art has two steps, 1 unlit and 2 lit.
    if (params != nullptr && params->params().lights) {
      for (int button = 1; button <= params->params().buttons; ++button) {
        steps.push_back({puzzles::numberedElement("s", button), sequence->lit(button) ? 2 : 1});
      }
    }
  } else if (const auto* board = dynamic_cast<const puzzles::PatternRoundsBoard*>(&puzzle)) {
    const auto* pattern = dynamic_cast<const puzzles::PatternRoundsDefinition*>(&definition);
    if (pattern != nullptr) {
      const puzzles::PatternRoundsParams& params = pattern->params();
      for (int cell = 1; cell <= params.cells; ++cell) {
        steps.push_back({puzzles::numberedElement("s", cell), board->on(cell) ? 2 : 1});
      }
      steps.push_back(
          {std::string{puzzles::PatternRoundsBoard::kIndicator}, board->indicatorStep()});
      // Rounds are indexed from 0, while cells are numbered from 1; `lampLit` takes the index as
      // it is.
      for (std::size_t round = 0; round < params.rounds.size(); ++round) {
        steps.push_back({params.rounds[round].lamp, board->lampLit(round) ? 2 : 1});
      }
    }
  } else if (const auto* tokens = dynamic_cast<const puzzles::TokenSwapPuzzle*>(&puzzle)) {
    // The layout has one entry for each cell, so its size gives the last cell number: 9 entries
    // give cells 1 to 9.
    const auto cells = static_cast<int>(tokens->layout().size());
    for (int cell = 1; cell <= cells; ++cell) {
      steps.push_back({tokenCellElement(cell), tokens->look(cell)});
    }
  } else if (const auto* grid = dynamic_cast<const puzzles::PathGridPuzzle*>(&puzzle)) {
    for (int cell = 1; cell <= grid->cells(); ++cell) {
      steps.push_back({tokenCellElement(cell), grid->look(cell)});
    }
  }
  return steps;
}

render::Glow selectionGlow() {
  render::Glow glow;
  glow.color = render::Color{1.0f, 1.0f, 1.0f, 1.0f};
  glow.radius = kSelectionGlowRadius;
  glow.strength = kSelectionGlowStrength;
  return glow;
}

// Unlit cells are listed too, so applying the whole list also takes the glow off a cell that was
// lit before.
std::vector<ElementGlow> elementGlows(const puzzles::Puzzle& puzzle) {
  std::vector<ElementGlow> glows;
  if (const auto* tokens = dynamic_cast<const puzzles::TokenSwapPuzzle*>(&puzzle)) {
    const auto cells = static_cast<int>(tokens->layout().size());
    for (int cell = 1; cell <= cells; ++cell) {
      // The comparison is with one selected cell, so a token board lights one cell at most; a path
      // grid can light several.
      glows.push_back({tokenCellElement(cell), tokens->selected() == cell});
    }
  } else if (const auto* grid = dynamic_cast<const puzzles::PathGridPuzzle*>(&puzzle)) {
    // Every cell of a path being drawn or joined glows until the board clears.
    for (int cell = 1; cell <= grid->cells(); ++cell) {
      glows.push_back({tokenCellElement(cell), grid->glows(cell)});
    }
  }
  return glows;
}

// Works from the definition alone, with no puzzle running. Its branches mirror those of
// `elementSteps`: a kind or element added there needs its highest step here, under the same name.
std::vector<ElementStep> highestElementSteps(const puzzles::PuzzleDefinition& definition) {
  std::vector<ElementStep> steps;
  if (const auto* dials = dynamic_cast<const puzzles::DialLockDefinition*>(&definition)) {
    const puzzles::DialLockParams& params = dials->params();
    const bool direct = params.form == puzzles::DialForm::kDirect;
    // The table is indexed from 0 and the elements from 1, so entry 0 is the highest step of dial
    // 1.
    for (std::size_t dial = 0; dial < params.dialSteps.size(); ++dial) {
      steps.push_back({puzzles::numberedElement(direct ? "s" : "m", static_cast<int>(dial) + 1),
                       params.dialSteps[dial]});
    }
  } else if (const auto* sequence =
                 dynamic_cast<const puzzles::PressSequenceDefinition*>(&definition)) {
    // A sequence of 4 presses needs a counter with 5 steps.
    if (sequence->params().counter) {
      steps.push_back(
          {std::string{kCounterElement}, static_cast<int>(sequence->params().sequence.size()) + 1});
    }
    if (sequence->params().lights) {
      for (int button = 1; button <= sequence->params().buttons; ++button) {
        steps.push_back({puzzles::numberedElement("s", button), 2});
      }
    }
  } else if (const auto* pattern =
                 dynamic_cast<const puzzles::PatternRoundsDefinition*>(&definition)) {
    const puzzles::PatternRoundsParams& params = pattern->params();
    for (int cell = 1; cell <= params.cells; ++cell) {
      steps.push_back({puzzles::numberedElement("s", cell), 2});
    }
    // The indicator's highest step may belong to a round or to the finished board, so both are
    // compared: rounds at 2, 3 and 4 with a finished step of 1 give 4.
    int highest = params.doneIndicator;
    for (const puzzles::PatternRound& round : params.rounds) {
      highest = std::max(highest, round.indicator);
      steps.push_back({round.lamp, 2});
    }
    steps.push_back({std::string{puzzles::PatternRoundsBoard::kIndicator}, highest});
  } else if (const auto* tokens = dynamic_cast<const puzzles::TokenSwapDefinition*>(&definition)) {
    // With 5 tokens and an empty look of 6, a board that swaps needs 5 steps and any other needs
    // 6; with an empty look of 1 both need 5.
    const puzzles::TokenSwapParams& params = tokens->params();
    for (int cell = 1; cell <= params.board.cells(); ++cell) {
      // A full board never shows a cell empty.
      steps.push_back({tokenCellElement(cell),
                       params.swaps ? params.tokens : std::max(params.tokens, params.emptyLook)});
    }
  } else if (const auto* grid = dynamic_cast<const puzzles::PathGridDefinition*>(&definition)) {
    const puzzles::PathGridParams& params = grid->params();
    // Each cell may need one step more than there are paths: 3 paths give 4.
    for (int cell = 1; cell <= params.cells(); ++cell) {
      steps.push_back({tokenCellElement(cell), static_cast<int>(params.paths.size()) + 1});
    }
  }
  return steps;
}

// Names come in the order cover, sockets, solving inputs, then the elements of the kind, each name
// once.
std::vector<std::string> lookElements(const puzzles::PuzzleDefinition& definition) {
  std::vector<std::string> names;
  // Several sources below may give the same name; only its first mention is kept. The search is
  // linear, which suits the short lists of one clip.
  auto add = [&names](const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  // Cover and sockets belong to the frame that any definition has, so they are added before the
  // kind is looked at.
  if (definition.frame().cover) add(std::string{puzzles::kCoverElement});
  const auto sockets = static_cast<int>(definition.frame().sockets.size());
  for (int socket = 1; socket <= sockets; ++socket) add(socketElement(socket));
  // A kind without a branch below still gets the elements its solution presses.
  for (const puzzles::PointerInput& input : definition.solvingInputs()) add(input.element);
  if (const auto* dials = dynamic_cast<const puzzles::DialLockDefinition*>(&definition)) {
    const bool direct = dials->params().form == puzzles::DialForm::kDirect;
    for (std::size_t dial = 1; dial <= dials->params().target.size(); ++dial) {
      // In the direct form both calls give the same "s" name and the second adds nothing;
      // otherwise a dial needs its "m" element and the "s" element of the same number.
      add(puzzles::numberedElement(direct ? "s" : "m", static_cast<int>(dial)));
      add(puzzles::numberedElement("s", static_cast<int>(dial)));
    }
  } else if (const auto* sequence =
                 dynamic_cast<const puzzles::PressSequenceDefinition*>(&definition)) {
    // The lights need no test of their own, since they show on the "s" elements added next in any
    // case.
    if (sequence->params().counter) add(std::string{kCounterElement});
    // Decoy buttons take taps too.
    for (int button = 1; button <= sequence->params().buttons; ++button) {
      add(puzzles::numberedElement("s", button));
    }
  } else if (const auto* pattern =
                 dynamic_cast<const puzzles::PatternRoundsDefinition*>(&definition)) {
    for (int cell = 1; cell <= pattern->params().cells; ++cell) {
      add(puzzles::numberedElement("s", cell));
    }
    add(std::string{puzzles::PatternRoundsBoard::kIndicator});
    // Rounds that share a lamp add it once here, whereas the step lists above hold one entry for
    // each round.
    for (const puzzles::PatternRound& round : pattern->params().rounds) add(round.lamp);
  } else if (const auto* tokens = dynamic_cast<const puzzles::TokenSwapDefinition*>(&definition)) {
    // No layout exists without a running puzzle, so the cell count comes from the board's own
    // measure.
    for (int cell = 1; cell <= tokens->params().board.cells(); ++cell) add(tokenCellElement(cell));
  } else if (const auto* grid = dynamic_cast<const puzzles::PathGridDefinition*>(&definition)) {
    for (int cell = 1; cell <= grid->params().cells(); ++cell) add(tokenCellElement(cell));
  }
  return names;
}

}  // namespace pelverine::framework::content

#pragma once
// A lock's hint card picture: the lock cut out of its own close-up and drawn
// with the solution set on it, so that the card reads as the very lock the
// player stands before.

#include <memory>
#include <string_view>

#include "framework/hints/hint_card.h"

namespace pelverine::framework::hints {

// The lock of puzzle `name` as scene `scene` draws it (its backdrop and its
// puzzle clip, at the step where the puzzle takes moves), cut to the lock's
// moving parts with room for the marks beside them and fitted to `area`
// (inside a narrow mount of parchment):
// - a dial lock's dials stand at their target steps, each ringed;
// - a token board stands at its start, with the moves of its shortest
//   solution as arrows, each beside a badge of 1 to N pips in order;
// - an ordered pad's buttons of the order ringed and joined by arrows, an
//   arrow that would run over another button going round the row in a lane
//   of its own;
// - a press lock's buttons with a badge of k pips under the button of press
//   k, a button's badges in a row (up to nine presses);
// - a pattern board: a badge of k pips on each cell of round k, at that
//   round's corner of the cell, and under round k's lamp;
// - a path grid with the solution's paths drawn in their colours.
// Null for other kinds, and when the scene holds no clip of the puzzle or the
// clip lacks one of the lock's elements.
std::unique_ptr<display::Node> lockPicture(const display::ClipLibrary& library,
                                           std::string_view scene, std::string_view name,
                                           const puzzles::PuzzleDefinition& puzzle,
                                           const CardArea& area = HintArt::kParchment);

}  // namespace pelverine::framework::hints

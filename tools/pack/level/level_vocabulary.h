#pragma once
// Gathers what a level has, the names its rules are checked against, from
// its loaded scenes, profile, puzzles and sounds.

#include <string>
#include <vector>

#include "framework/level/profile.h"
#include "framework/puzzles/registry.h"
#include "framework/rules/vocabulary.h"
#include "platform/display/clip_library.h"

namespace pelverine::pack {

// Scene labels, clip paths with their steps and labels, elements, markers,
// collectables, cards and puzzles, icons, the state layout's flags and the
// flags the level sets outside its rules: collectables taken, puzzles'
// writes and the clues that close-ups and inspect views mark on sight.
// `library` holds the level's scenes. The flags that clips set are added by
// the caller, which checks their parameters.
framework::rules::LevelVocabulary gatherVocabulary(
    const display::ClipLibrary& library, const framework::LevelProfile& profile,
    const framework::puzzles::PuzzlesBySymbol& puzzles, const std::vector<std::string>& sounds,
    const framework::rules::LevelRules& rules);

}  // namespace pelverine::pack

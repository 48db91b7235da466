#pragma once
// The files that hold a level's tables under data/ in its pack: the game
// reads them when it opens the level and the pack checker before it ships.

#include <array>

namespace pelverine::framework::level_files {

inline constexpr const char* kProfile = "level.yaml";
// The rule tables, loaded together as one set of rules.
inline constexpr std::array kRules = {"drops.yaml", "clips.yaml", "hints.yaml"};
// Optional: a level without puzzles or milestones has no such file.
inline constexpr const char* kPuzzles = "puzzles.yaml";
inline constexpr const char* kProgress = "progress.yaml";

}  // namespace pelverine::framework::level_files

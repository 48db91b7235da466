#pragma once
// A level pack's tables read with the game's own loaders, so that what the
// checker accepts is exactly what the game will load.

#include <optional>
#include <vector>

#include "framework/level/profile.h"
#include "framework/puzzles/registry.h"
#include "framework/rules/level_rules.h"
#include "pack/core/pack_description.h"
#include "pack/core/source_error.h"

namespace pelverine::pack {

struct LevelTables {
  // Absent when level.yaml is missing or faulty: nothing can be checked
  // against the level's names without it.
  std::optional<framework::LevelProfile> profile;
  framework::rules::LevelRules rules;
  framework::puzzles::PuzzlesBySymbol puzzles;
};

// Reads the profile, rule tables, puzzles and milestones named in the pack's
// data list; every fault is appended to `errors` with its file and line.
LevelTables readLevelTables(const PackDescription& description, std::vector<SourceError>& errors);

// A fault of the framework's loaders as a source error.
template <typename Fault>
SourceError sourceError(const Fault& fault) {
  return {fault.file, fault.line, "", fault.message};
}

}  // namespace pelverine::pack

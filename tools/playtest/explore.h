#pragma once
// Random play of a level, then play by the hint button alone, with the
// level's soundness checked after every command: seeded runs of script
// commands, each of which must reach the level-complete panel.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "playtest/driver.h"

namespace pelverine::playtest {

struct ExploreSettings {
  int level = 1;  // the level chosen on the level-select screen
  int runs = 1;
  std::uint64_t seed = 1;  // the game's seed, and the root of every run's choices
  // Told each run's number as it finishes well; may be empty.
  std::function<void(int run)> finished;
};

// The first run that went wrong: what broke, and the script that replays it
// from a fresh start (`pelverine-playtest --seed SEED script -`), opening
// with comment lines that say so.
struct ExploreFailure {
  int run = 0;
  std::string reason;
  std::string script;
};

// Plays the runs on `driver`, each from an empty `saves` folder, which the
// driver's game must keep its saves in. Stops at the first failure.
std::optional<ExploreFailure> explore(Driver& driver, const std::filesystem::path& saves,
                                      const ExploreSettings& settings);

}  // namespace pelverine::playtest

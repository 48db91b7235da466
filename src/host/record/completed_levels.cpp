/*
 * Reads and sets per-level flags in one shared map, where an absent flag reads as false, so a
 * level needs no entry until it is marked.
 */
#include "host/record/completed_levels.h"

#include <string>

#include "host/record/level_ranges.h"

namespace pelverine::host {
namespace {

std::string rewardKey(int level) { return "Rew" + std::to_string(level); }

}  // namespace

bool CompletedLevels::completed(int level) const { return map_.get(levelKey(level)).boolOr(false); }

bool CompletedLevels::rewardTaken(int level) const {
  return map_.get(rewardKey(level)).boolOr(false);
}

void CompletedLevels::markCompleted(int level) {
  map_.set(levelKey(level), storage::Value::boolean(true));
}

void CompletedLevels::markRewardTaken(int level) {
  map_.set(rewardKey(level), storage::Value::boolean(true));
}

// Counted afresh from the map on each call; a key for a level above 100 adds nothing.
int CompletedLevels::count() const {
  int total = 0;
  for (int level = 1; level <= kLastLevel; ++level) {
    if (completed(level)) ++total;
  }
  return total;
}

}  // namespace pelverine::host

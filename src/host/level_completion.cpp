/*
 * Works out the level-end reward and records completions in the main record, changing the fields
 * first and then putting them for the save.
 */
#include "host/level_completion.h"

#include <algorithm>
#include <limits>

#include "host/record/level_lists.h"

namespace pelverine::host {

std::int32_t NumofRewardsGiven(std::int64_t spent) {
  // A real product truncated toward zero; for any spend a player can reach
  // this is floor(3 * spent / 10).
  const auto share = static_cast<std::int64_t>(static_cast<double>(spent) * kRewardShare);
  // Clamped while still 64 bits wide, so a huge share cannot wrap when narrowed. Spending 500
  // gives 150, raised to 180; spending 1005 gives 301.
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(share, kLeastReward, std::numeric_limits<std::int32_t>::max()));
}

void recordCompletion(MainStorage& main, int level) {
  MainFields& fields = main.fields();
  addLevelOnce(fields.DeleteCheckArray, level);
  main.put("DeleteCheckArray", fields.DeleteCheckArray);
  fields.completed.markCompleted(level);
  main.putCompleted();
  // Counted afresh after the mark, not incremented, so playing a level again does not add to it.
  fields.levels_completed_totally = fields.completed.count();
  main.putCompletedCount();
  main.save();
}

bool rewardOffered(const MainStorage& main, int level) {
  // Level 99 still passes; level 100 does not.
  return level <= kLastRewardedLevel && !main.fields().completed.rewardTaken(level);
}

void markRewardTaken(MainStorage& main, int level) {
  main.fields().completed.markRewardTaken(level);
  main.putCompleted();
}

}  // namespace pelverine::host

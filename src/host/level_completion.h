#pragma once
// What the host records when a level reaches its end, and the level-end
// reward it offers for the coins the player spent in the level.

#include <cstdint>

#include "host/record/main_storage.h"

namespace pelverine::host {

// The least level-end reward, and the share of the spent coins it grows by.
inline constexpr std::int32_t kLeastReward = 180;
inline constexpr double kRewardShare = 0.3;
// Levels from this one on offer no reward box.
inline constexpr int kLastRewardedLevel = 99;

// The reward for `spent` coins (`NumofRewardsGiven`): the whole part of
// 30 % of them, raised to kLeastReward when lower.
std::int32_t NumofRewardsGiven(std::int64_t spent);

// Marks `level` completed in the completed map (linked into the record),
// recounts the completed levels, notes the level once among those whose
// downloaded files may be deleted, and writes the main file.
void recordCompletion(MainStorage& main, int level);

// Whether a completion of `level` offers the reward box: its reward has not
// been taken yet.
bool rewardOffered(const MainStorage& main, int level);
// The reward of `level` is taken for good ("Rew<N>"), in the record's map;
// the caller writes the file.
void markRewardTaken(MainStorage& main, int level);

}  // namespace pelverine::host

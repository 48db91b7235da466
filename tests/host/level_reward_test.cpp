// The level-end reward for the coins spent in a level.
#include <gtest/gtest.h>

#include "host/level_completion.h"

namespace pelverine::host {
namespace {

TEST(LevelReward, IsThirtyPercentOfTheSpendAndNeverBelowTheLeast) {
  struct Case {
    std::int64_t spent;
    std::int32_t reward;
  };
  for (const Case c : {Case{0, 180}, Case{-40, 180}, Case{599, 180}, Case{600, 180}, Case{603, 180},
                       Case{604, 181}, Case{610, 183}, Case{1000, 300}, Case{1999999, 599999},
                       Case{10'000'000'000, 2147483647}}) {
    EXPECT_EQ(NumofRewardsGiven(c.spent), c.reward) << c.spent;
  }
}

}  // namespace
}  // namespace pelverine::host

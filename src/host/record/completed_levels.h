#pragma once
// The map of finished levels kept in the main record under "completed":
// "Game<N>" true once level N was completed, "Rew<N>" true once its
// level-end reward was taken.

#include "platform/storage/value.h"

namespace pelverine::host {

// A view over the map object itself, so a mark made here is in the main
// record (which holds the same map) and reaches the file with its next write.
class CompletedLevels {
 public:
  CompletedLevels() = default;
  explicit CompletedLevels(storage::Map map) : map_(std::move(map)) {}

  bool completed(int level) const;
  bool rewardTaken(int level) const;
  // Marks are never taken back.
  void markCompleted(int level);
  void markRewardTaken(int level);
  // How many of the levels 1 to 100 are completed.
  int count() const;

  const storage::Map& map() const { return map_; }

 private:
  storage::Map map_;
};

}  // namespace pelverine::host

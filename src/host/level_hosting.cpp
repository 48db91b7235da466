/*
 * Keeps the open level's number and record between enter() and storeData1(), and remembers records
 * outdated by a replaced range so that they are not written back.
 */
#include "host/level_hosting.h"

#include <spdlog/spdlog.h>

#include "host/level_ranges_mirrors.h"

namespace pelverine::host {

LevelHosting::LevelHosting(LevelRanges& ranges, MainStorage& main) : ranges_(ranges), main_(main) {
  ranges_.setReplaced([this](std::size_t index) {
    if (level_ == 0 || rangeOf(level_) != index) return;
    // Both the record held here and the one the level writes into now are older than the
    // replacement.
    superseded_.push_back(record_);
    if (held_) {
      if (auto held = held_()) superseded_.push_back(*held);
    }
  });
}

// The callback captures this object, so it must be cleared before the object goes.
LevelHosting::~LevelHosting() { ranges_.setReplaced(nullptr); }

storage::Map LevelHosting::enter(int level) {
  level_ = level;
  record_ = ranges_.recordOf(level).value_or(storage::Map{});
  // Records from the previous opening no longer block a store.
  superseded_.clear();
  return record_;
}

void LevelHosting::storeData1(const std::optional<storage::Map>& state) {
  if (!state || level_ == 0) return;
  for (const storage::Map& older : superseded_) {
    if (state->sameAs(older)) {
      spdlog::info("level {} was restored from the cloud while open; its older state is not stored",
                   level_);
      return;
    }
  }
  record_ = *state;
  // A refused write keeps the state in memory for the range's next store.
  ranges_.store(level_, record_);
  WriteGameData(main_, ranges_, level_);
}

}  // namespace pelverine::host

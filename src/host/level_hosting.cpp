#include "host/level_hosting.h"

#include <spdlog/spdlog.h>

#include "host/level_ranges_mirrors.h"

namespace pelverine::host {

namespace {

std::uint32_t replacementsOf(const LevelRanges& ranges, int level) {
  const auto index = rangeOf(level);
  return index ? ranges.replacements(*index) : 0;
}

}  // namespace

storage::Map LevelHosting::enter(int level) {
  level_ = level;
  record_ = ranges_.recordOf(level).value_or(storage::Map{});
  rangeAtOpen_ = replacementsOf(ranges_, level);
  return record_;
}

void LevelHosting::storeData1(const std::optional<storage::Map>& state) {
  if (!state || level_ == 0) return;
  if (replacementsOf(ranges_, level_) != rangeAtOpen_) {
    spdlog::info("level {} was restored from the cloud while open; its older state is not stored",
                 level_);
    return;
  }
  record_ = *state;
  // A refused write keeps the state in memory for the range's next store.
  ranges_.store(level_, record_);
  WriteGameData(main_, ranges_, level_);
}

}  // namespace pelverine::host

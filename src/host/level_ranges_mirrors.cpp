/*
 * Links one level's range into the main record on a save, and on a cloud restore replaces the main
 * record first, so that a refused copy leaves the ranges untouched.
 */
#include "host/level_ranges_mirrors.h"

#include <spdlog/spdlog.h>

namespace pelverine::host {

void WriteGameData(MainStorage& main, const LevelRanges& ranges, int level) {
  const auto index = rangeOf(level);
  if (!index || main.fields().completed.completed(level)) return;
  main.put(kRangeMirrors.at(*index), ranges.range(*index));
}

bool restoreFromCloud(MainStorage& main, LevelRanges& ranges, storage::Map copy) {
  if (!main.takeRecord(std::move(copy))) {
    spdlog::warn("the cloud copy holds no coin balance; the local record stays");
    return false;
  }
  // A range whose mirror the copy lacks keeps its local record.
  for (std::size_t index = 0; index < kRangeCount; ++index) {
    // Shared with the new main record from here on.
    if (auto mirror = main.record().get(kRangeMirrors.at(index)).asMap()) {
      ranges.replaceRange(index, *mirror);
    }
  }
  main.save();
  return true;
}

}  // namespace pelverine::host

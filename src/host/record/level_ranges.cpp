/*
 * Loads the range files into memory once, at construction, and answers lookups from there. A level
 * number picks an index that is shared by the file and its range record, so both arrays must stay
 * in the same order. Changes go to memory first and then rewrite that range's whole file.
 */
#include "host/record/level_ranges.h"

#include <utility>

namespace pelverine::host {
namespace {

constexpr int kLevelsPerRange = 20;

std::array<storage::RecordFile, kRangeCount> openFiles(const std::filesystem::path& directory,
                                                       files::FileSystem& fs) {
  return {storage::RecordFile(directory, kRangeFiles[0], fs),
          storage::RecordFile(directory, kRangeFiles[1], fs),
          storage::RecordFile(directory, kRangeFiles[2], fs),
          storage::RecordFile(directory, kRangeFiles[3], fs),
          storage::RecordFile(directory, kRangeFiles[4], fs)};
}

}  // namespace

std::optional<std::size_t> rangeOf(int level) {
  if (level < 1 || level > kLastLevel) return std::nullopt;
  // Level 20 gives 19 / 20 = 0 and level 21 gives 20 / 20 = 1; level 100 gives 99 / 20 = 4, the
  // last index.
  return static_cast<std::size_t>((level - 1) / kLevelsPerRange);
}

std::string levelKey(int level) { return "Game" + std::to_string(level); }

LevelRanges::LevelRanges(const std::filesystem::path& directory, files::FileSystem& fs)
    : files_(openFiles(directory, fs)) {
  for (std::size_t index = 0; index < kRangeCount; ++index) {
    const storage::RecordFile& file = files_.at(index);
    if (!file.exists()) {
      file.createEmpty();
      continue;
    }
    // Anything but a map (a damaged file reads as nothing) leaves the range empty.
    if (auto value = file.read()) {
      if (auto map = value->asMap()) ranges_.at(index) = std::move(*map);
    }
  }
}

std::optional<storage::Map> LevelRanges::recordOf(int level) const {
  const auto index = rangeOf(level);
  if (!index) return std::nullopt;
  return ranges_.at(*index).get(levelKey(level)).asMap();
}

bool LevelRanges::store(int level, const storage::Map& record) {
  const auto index = rangeOf(level);
  if (!index) return false;
  ranges_.at(*index).set(levelKey(level), record);
  return files_.at(*index).write(ranges_.at(*index));
}

// An index of 5 or more throws from at() before anything changes.
bool LevelRanges::replaceRange(std::size_t index, const storage::Map& record) {
  ranges_.at(index) = record;
  const bool written = files_.at(index).write(record);
  // Runs even when the write failed, because the range record in memory has been exchanged by then
  // and maps handed out earlier belong to the old one.
  if (replaced_) replaced_(index);
  return written;
}

}  // namespace pelverine::host

#pragma once
// The saved records of all levels, grouped by level number into five range
// records, each kept whole in its own file of the saves directory.

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/files/file_system.h"
#include "platform/storage/record_file.h"
#include "platform/storage/value.h"

namespace pelverine::host {

// Levels are numbered from 1 to this; a higher number has no range.
inline constexpr int kLastLevel = 100;
inline constexpr std::size_t kRangeCount = 5;

// The file names of the five ranges, in level order. The last file's name
// says 101 but it holds levels 81 to 100.
inline constexpr std::array<const char*, kRangeCount> kRangeFiles = {
    "File1to20.conf", "File21to40.conf", "File41to60.conf", "File61to80.conf", "File81to101.conf"};
// The keys under which the main record carries a copy of each range record.
inline constexpr std::array<const char*, kRangeCount> kRangeMirrors = {
    "Object1to20", "Object21to40", "Object41to60", "Object61to80", "Object81to101"};

// The range a level's record is kept in (0-based), or nothing for a number
// outside 1..kLastLevel.
std::optional<std::size_t> rangeOf(int level);
// The key of a level's record inside its range record: "Game<N>".
std::string levelKey(int level);

// Keeps the five range records in memory and writes a range whole when one
// of its levels is stored. A record handed out is the range record's own
// entry, so what the level writes into it is already in the range record.
class LevelRanges {
 public:
  // Opens the five files in `directory`: each one that reads back becomes
  // its range record; an absent file is created empty, an empty one reads
  // as an empty range record, and a damaged one as the last good record it
  // replaced (or as an empty one); it is left as it is until that range is
  // next stored. The main record's copies of the ranges are not read here:
  // at launch the range files win.
  explicit LevelRanges(const std::filesystem::path& directory,
                       files::FileSystem& fs = files::systemFileSystem());

  // The saved record of `level`, shared with its range record, or nothing
  // when the level has none (or its entry is not a record).
  std::optional<storage::Map> recordOf(int level) const;

  // Makes `record` itself (not a copy) the entry of `level` and rewrites that
  // range's file. False when the level has no range or the disk refused; the
  // record then stays in memory and reaches the file with the range's next
  // successful store.
  bool store(int level, const storage::Map& record);

  // Makes `record` itself the whole range record of range `index` and
  // rewrites its file; false when the disk refused (the record is in memory
  // all the same).
  bool replaceRange(std::size_t index, const storage::Map& record);
  // Called with the range's index after each replaceRange, so that a holder
  // of one of its records learns that the record is no longer the range's.
  void setReplaced(std::function<void(std::size_t index)> replaced) {
    replaced_ = std::move(replaced);
  }

  // The whole range record of a range, shared.
  const storage::Map& range(std::size_t index) const { return ranges_.at(index); }

 private:
  std::array<storage::RecordFile, kRangeCount> files_;
  std::array<storage::Map, kRangeCount> ranges_;
  std::function<void(std::size_t)> replaced_;
};

}  // namespace pelverine::host

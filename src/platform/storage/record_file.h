#pragma once
// One Value kept in one file of the game's data directory, such as the
// player's main record or a range file of saved level states. Reading never
// fails loudly: a file that is absent or damaged in any way reads as nothing
// (and the reason is logged), so bad data costs at most that record, never
// the game. Writing replaces the file atomically: the old file stays intact
// until the new one is complete on disk.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/value.h"

namespace pelverine::storage {

class RecordFile {
 public:
  RecordFile(std::filesystem::path directory, std::string name);

  // The stored value, or nothing when the file is absent, empty, too large,
  // of another format, truncated or altered.
  std::optional<Value> read() const;
  // Writes `value` to a temporary file beside the record, syncs it, renames
  // it over the record and syncs the directory. False (old file unchanged)
  // when the value cannot be encoded or the disk refuses.
  bool write(const Value& value) const;

  bool exists() const;
  // True when the file is gone afterwards (also when it never existed).
  bool remove() const;
  // Replaces the file with an empty one, which reads as nothing.
  bool createEmpty() const;
  // The file's bytes as they are, or nothing when it cannot be read or is
  // larger than the record size limit.
  std::optional<std::vector<std::uint8_t>> rawBytes() const;

  const std::filesystem::path& path() const { return path_; }

 private:
  bool replaceWith(const std::vector<std::uint8_t>& bytes) const;

  std::filesystem::path directory_;
  std::filesystem::path path_;
};

}  // namespace pelverine::storage

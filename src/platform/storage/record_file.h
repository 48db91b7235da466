#pragma once
// One Value kept in one file of the game's data directory, such as the
// player's main record or a range file of saved level states. Reading never
// fails loudly: a file that is absent or damaged in any way reads as nothing
// (and the reason is logged), so bad data costs at most that record, never
// the game. Writing replaces the file atomically: the old file stays intact
// until the new one is complete on disk. The record a write replaces is kept
// beside the file, so that a file damaged later by something outside the
// game falls back to the last good record before it instead of to nothing.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/file_system.h"
#include "platform/storage/value.h"

namespace pelverine::storage {

// The previous record kept beside a record file.
inline constexpr const char* kPreviousSuffix = ".old";

class RecordFile {
 public:
  RecordFile(const std::filesystem::path& directory, const std::string& name,
             files::FileSystem& fs = files::systemFileSystem());

  // The stored value, or nothing when the file is absent or empty. A file
  // that is too large, of another format, truncated or altered reads as the
  // previous record kept beside it, or as nothing when that one is damaged
  // or absent too.
  std::optional<Value> read() const;
  // Replaces the file with `value` through files::replaceFile. When the file
  // holds a good record, that record becomes the previous one; an empty or
  // damaged file is not kept, so the last good record stays the fallback.
  // False when the value cannot be encoded or the disk refuses; the old file
  // is then unchanged, unless only the folder's sync failed.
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
  static std::optional<std::vector<std::uint8_t>> bytesOf(const std::filesystem::path& path);
  static std::optional<Value> decode(const std::filesystem::path& path,
                                     const std::vector<std::uint8_t>& bytes);

  std::filesystem::path path_;
  std::filesystem::path previous_;
  files::FileSystem* fs_;
};

}  // namespace pelverine::storage

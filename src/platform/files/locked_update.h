#pragma once
// Changes a small file that several running games share, one process at a
// time: an advisory lock on a lock file beside it is held while the file is
// read, changed and replaced, so two changes never overwrite each other.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace pelverine::files {

// The lock file's name is the file's with this suffix.
inline constexpr const char* kLockSuffix = ".lock";

// Under the lock, reads the file at `path` (empty text when it is missing),
// hands it to `change` and, when `change` returns new text, replaces the
// file with it (see replaceFile). False, with a warning naming the file,
// when the lock cannot be taken, the file is larger than `maxBytes` or
// cannot be read or replaced; true also when `change` left the file as it
// was.
bool lockedUpdate(const std::filesystem::path& path, std::uintmax_t maxBytes,
                  const std::function<std::optional<std::string>(const std::string&)>& change);

}  // namespace pelverine::files

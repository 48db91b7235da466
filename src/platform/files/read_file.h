#pragma once
// Reads a whole small file, for modules above the platform that must not
// touch the file system themselves.

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

namespace pelverine::files {

struct ReadError {
  std::string reason;    // "cannot read: No such file or directory", "the file is ... bytes"
  bool missing = false;  // there is no file at the path
};

// The file's bytes as text, or why not: missing, unreadable, a directory, or
// larger than `maxBytes`. A pipe, which has no size, is read to its end.
std::variant<std::string, ReadError> readWholeFile(const std::filesystem::path& path,
                                                   std::uintmax_t maxBytes);

// Removes the file at `path`; true when it is gone, also when it was never
// there.
bool removeFile(const std::filesystem::path& path);

}  // namespace pelverine::files

#include "platform/files/read_file.h"

#include <fmt/format.h>

#include <fstream>
#include <system_error>

namespace pelverine::files {

std::variant<std::string, ReadError> readWholeFile(const std::filesystem::path& path,
                                                   std::uintmax_t maxBytes) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    return ReadError{"it is a directory, not a file"};
  }
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    return ReadError{fmt::format("cannot read: {}", error.message()),
                     error == std::errc::no_such_file_or_directory};
  }
  if (size > maxBytes) {
    return ReadError{fmt::format("the file is {} bytes; at most {} are allowed", size, maxBytes)};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return ReadError{"cannot open the file"};
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.gcount() != static_cast<std::streamsize>(text.size())) {
    return ReadError{"reading the file failed"};
  }
  return text;
}

bool removeFile(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::remove(path, error);
  return !error;
}

}  // namespace pelverine::files

/*
 * Reads a file into memory with a limit on its size, reporting failures as values. A regular file
 * is measured first and read in one go; a pipe or device is read in chunks and counted on the way.
 */
#include "platform/files/read_file.h"

#include <fmt/format.h>

#include <array>
#include <cstddef>
#include <fstream>
#include <system_error>

namespace pelverine::files {

namespace {

constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;

// A pipe or a device has no size to check first: it is read to its end, and
// refused once it holds more than `maxBytes`.
std::variant<std::string, ReadError> readStream(const std::filesystem::path& path,
                                                std::uintmax_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return ReadError{"cannot open the file"};
  }
  std::string text;
  std::array<char, kChunkBytes> chunk{};
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    // The last read usually comes up short and ends the loop, but its bytes still count, hence
    // gcount() and not the chunk size.
    text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    // Checked after each chunk, so the text exceeds the limit by at most one chunk: with 100000
    // allowed, 65536 bytes pass and a second full chunk, making 131072, is refused.
    if (text.size() > maxBytes) {
      return ReadError{
          fmt::format("the file holds more than {} bytes, the most allowed", maxBytes)};
    }
  }
  // Reaching the end also sets the fail bit, so only the bad bit tells a real read error.
  if (in.bad()) {
    return ReadError{"reading the file failed"};
  }
  return text;
}

}  // namespace

std::variant<std::string, ReadError> readWholeFile(const std::filesystem::path& path,
                                                   std::uintmax_t maxBytes) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (std::filesystem::is_directory(status)) {
    return ReadError{"it is a directory, not a file"};
  }
  // A missing path falls through to file_size below, whose error gives the reason and sets
  // `missing`.
  if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    return readStream(path, maxBytes);
  }
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    return ReadError{fmt::format("cannot read: {}", error.message()),
                     error == std::errc::no_such_file_or_directory};
  }
  // Refused before any memory is set aside for the text.
  if (size > maxBytes) {
    return ReadError{fmt::format("the file is {} bytes; at most {} are allowed", size, maxBytes)};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return ReadError{"cannot open the file"};
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file that shrank since it was measured fails here; one that grew is read only up to the
  // measured size.
  if (in.gcount() != static_cast<std::streamsize>(text.size())) {
    return ReadError{"reading the file failed"};
  }
  return text;
}

bool removeFile(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::remove(path, error);
  // remove() returns false without an error when there was nothing to remove, so the error code
  // decides.
  return !error;
}

}  // namespace pelverine::files

#pragma once
// A minimal walk over a zip archive's central directory, independent of
// libzip. The reader uses it to see entry names byte for byte (libzip hands
// names out as C strings, which hides an embedded NUL) and the writer uses it
// to stamp fixed timestamps into the headers libzip wrote.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pelverine::pack::detail {

struct RawZipEntry {
  std::string name;                 // raw bytes of the name, NUL bytes included
  std::size_t centralHeaderOffset;  // where this entry's central directory record starts
  std::size_t localHeaderOffset;    // where its local file header starts
};

// The entries in directory order, or nothing when the end record or a
// directory record is missing, out of bounds, or uses the 64-bit extensions.
std::optional<std::vector<RawZipEntry>> readZipDirectory(std::span<const std::uint8_t> archive);

// Overwrites the modification time and date of every entry, in the central
// directory and in the local headers, with `dosTime` and `dosDate`.
bool stampZipTimes(std::span<std::uint8_t> archive, std::uint16_t dosTime, std::uint16_t dosDate);

}  // namespace pelverine::pack::detail

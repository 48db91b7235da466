#pragma once
// Whole-file reads and writes for the tool. Writes go to a temporary file
// that is renamed into place, and an unchanged file is left untouched so
// that build systems see no change.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace pelverine::pack {

// The file's bytes, or nullopt if it cannot be read (the platform's
// whole-file read, without its size limit).
std::optional<std::string> readFile(const std::filesystem::path& path);

// Writes `bytes` unless the file already holds exactly them. Returns true if
// it wrote. Throws std::runtime_error naming the path on failure.
bool writeFileIfChanged(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
bool writeFileIfChanged(const std::filesystem::path& path, const std::string& bytes);

}  // namespace pelverine::pack

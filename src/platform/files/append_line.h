#pragma once
// Adds one line to the end of a text file, for logs that modules above the
// platform keep without touching the file system themselves.

#include <filesystem>
#include <string_view>

namespace pelverine::files {

// Appends `line` and a line feed to the file at `path`, creating the file
// when it is missing. False, with a warning naming the file, when it cannot
// be written; the caller goes on either way.
bool appendLine(const std::filesystem::path& path, std::string_view line);

}  // namespace pelverine::files

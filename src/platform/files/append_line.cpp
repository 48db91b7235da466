/*
 * Opens the file for each call and closes it on return, so no stream stays open between lines.
 */
#include "platform/files/append_line.h"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace pelverine::files {

bool appendLine(const std::filesystem::path& path, std::string_view line) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (out) {
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.put('\n');
    // Brings a failed write to light before the check below, not in the destructor, where it would
    // go unseen.
    out.flush();
  }
  if (!out) {
    spdlog::warn("{}: cannot append a line: {}", path.string(), std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace pelverine::files

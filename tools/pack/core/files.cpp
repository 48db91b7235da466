/*
 * Reads whole files, and writes them by way of a temporary file renamed over the target, so that a
 * reader finds the old or the new content and not a half-written one. Both writing overloads end
 * in the one that takes a span, which first compares the bytes with what readFile finds on disk.
 */
#include "pack/core/files.h"

#include <fmt/format.h>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <stdexcept>
#include <thread>
#include <variant>

#include "platform/files/read_file.h"

namespace pelverine::pack {

std::optional<std::string> readFile(const std::filesystem::path& path) {
  // The tool's sources and packs have no size limit of their own.
  auto read = files::readWholeFile(path, std::numeric_limits<std::uintmax_t>::max());
  if (auto* text = std::get_if<std::string>(&read)) return std::move(*text);
  return std::nullopt;
}

bool writeFileIfChanged(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::error_code ec;
  // A different size settles the matter without reading the file. A missing file sets `ec` and
  // goes on to be written.
  if (std::filesystem::file_size(path, ec) == bytes.size() && !ec) {
    auto old = readFile(path);
    if (old && *old == view) return false;
  }
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  // A name unique to this process and thread, so parallel writers never share one.
  const auto temp =
      path.string() + fmt::format(".tmp{}-{}", ::getpid(),
                                  std::hash<std::thread::id>{}(std::this_thread::get_id()));
  {
    // The block closes the stream, which flushes it, before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(view.data(), static_cast<std::streamsize>(view.size()));
    if (!out) throw std::runtime_error(fmt::format("{}: cannot write", temp));
  }
  // The temporary file lies beside the target because a rename cannot cross file systems.
  std::filesystem::rename(temp, path, ec);
  if (ec)
    throw std::runtime_error(fmt::format("{}: cannot write: {}", path.string(), ec.message()));
  return true;
}

bool writeFileIfChanged(const std::filesystem::path& path, const std::string& bytes) {
  return writeFileIfChanged(
      path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                          bytes.size()));
}

}  // namespace pelverine::pack

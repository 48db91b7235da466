/*
 * Maps a level number to one file in the directory and reads, replaces or deletes that file.
 * Nothing is cached, so each call reflects the disk at that moment, and disk errors come back as
 * false or an empty optional.
 */
#include "platform/content/stored_packs.h"

#include <fstream>
#include <string>
#include <system_error>

#include "platform/files/replace_file.h"

namespace pelverine::content {

std::string StoredPacks::fileName(int level) { return "Game" + std::to_string(level) + ".pvpack"; }

std::filesystem::path StoredPacks::pathOf(int level) const { return directory_ / fileName(level); }

bool StoredPacks::exists(int level) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(pathOf(level), ec);
}

std::optional<std::vector<std::uint8_t>> StoredPacks::read(int level,
                                                           std::uint64_t maxBytes) const {
  const std::filesystem::path path = pathOf(level);
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  // Checked before the buffer is allocated, so the limit also bounds the memory used. A file of
  // exactly maxBytes passes.
  if (ec || size > maxBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Fewer bytes than the measured size means a failed or cut read, and no partial content is
  // returned. An empty file gives an empty vector, not nullopt.
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
  return bytes;
}

bool StoredPacks::store(int level, std::span<const std::uint8_t> bytes) const {
  std::error_code ec;
  // The error is not looked at here: without a directory the write below has nowhere to go.
  std::filesystem::create_directories(directory_, ec);
  return files::replaceFile(pathOf(level), bytes);
}

bool StoredPacks::remove(int level) const {
  std::error_code ec;
  // Removing an absent file sets no error, which is why that case counts as success.
  std::filesystem::remove(pathOf(level), ec);
  return !ec && !exists(level);
}

}  // namespace pelverine::content

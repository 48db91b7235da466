/*
 * Turns a key and an extension into one path that get and both put overloads share, so a lookup
 * must give the same pair that stored the entry.
 */
#include "pack/core/cache.h"

#include "pack/core/files.h"

namespace pelverine::pack {

// Key "abcd" with extension "png" becomes ab/abcd.png under the cache folder.
std::filesystem::path BakeCache::pathOf(const std::string& key, const std::string& ext) const {
  // Two-letter folders keep directories small for a whole game's worth of entries.
  return dir_ / key.substr(0, 2) / (key + "." + ext);
}

std::optional<std::string> BakeCache::get(const std::string& key, const std::string& ext) const {
  return readFile(pathOf(key, ext));
}

void BakeCache::put(const std::string& key, const std::string& ext,
                    const std::string& bytes) const {
  writeFileIfChanged(pathOf(key, ext), bytes);
}

void BakeCache::put(const std::string& key, const std::string& ext,
                    const std::vector<std::uint8_t>& bytes) const {
  writeFileIfChanged(pathOf(key, ext), std::span<const std::uint8_t>(bytes));
}

}  // namespace pelverine::pack

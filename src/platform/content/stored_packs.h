#pragma once
// The level packs the game downloaded, kept in the player's data directory
// as "Game<N>.pvpack", one file per level, holding the server's answer byte
// for byte (signature trailer included, so every load can check it again).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pelverine::content {

class StoredPacks {
 public:
  explicit StoredPacks(std::filesystem::path directory) : directory_(std::move(directory)) {}

  // "Game<N>.pvpack": the same name as on the level server.
  static std::string fileName(int level);
  std::filesystem::path pathOf(int level) const;
  bool exists(int level) const;
  // The file's bytes, or nothing when it is absent, unreadable or larger
  // than `maxBytes`.
  std::optional<std::vector<std::uint8_t>> read(int level, std::uint64_t maxBytes) const;
  // Replaces the level's file through files::replaceFile, so a failed or
  // interrupted write leaves the old file as it was. False when the disk
  // refused.
  bool store(int level, std::span<const std::uint8_t> bytes) const;
  // True when the file is gone afterwards (also when there was none).
  bool remove(int level) const;

 private:
  std::filesystem::path directory_;
};

}  // namespace pelverine::content

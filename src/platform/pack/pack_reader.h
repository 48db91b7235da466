#pragma once
// Reads a pack archive: its entry names, one entry's bytes and its manifest.
// Opening checks every entry name and declared size against the limits and
// parses pack.json, so a pack that opens is one the game can use; reading an
// entry enforces the limits again on the bytes actually inflated.
// Built-in packs are opened unsigned from the data directory; a downloaded
// pack goes through openSignedPack (pack_signature.h) instead.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pack/expected.h"
#include "platform/pack/manifest.h"

namespace pelverine::pack {

struct PackLimits {
  static constexpr std::uint64_t kMiB = std::uint64_t{1024} * 1024;
  std::uint64_t maxEntryBytes = 64 * kMiB;   // unpacked size of one entry
  std::uint64_t maxTotalBytes = 512 * kMiB;  // unpacked size of all entries together
  std::size_t maxEntries = 8192;
};

class PackReader {
 public:
  // `displayName` (usually the file name) is used in every error message.
  static Expected<PackReader> openBytes(std::vector<std::uint8_t> bytes, std::string displayName,
                                        const PackLimits& limits = {});
  static Expected<PackReader> openFile(const std::filesystem::path& path,
                                       const PackLimits& limits = {});

  PackReader(PackReader&&) noexcept;
  PackReader& operator=(PackReader&&) noexcept;
  ~PackReader();

  const std::string& name() const;
  const PackManifest& manifest() const;
  // Frees the manifest's whole parsed document (a large level's is several
  // megabytes), once its sections have been taken; its fields stay.
  void forgetDocument();
  // Entry names in archive order (the writer sorts them), directories left out.
  const std::vector<std::string>& entries() const;
  bool contains(std::string_view entry) const;
  // One entry's unpacked bytes. Not safe to call from two threads at once.
  Expected<std::vector<std::uint8_t>> read(std::string_view entry) const;
  Expected<std::string> readText(std::string_view entry) const;

 private:
  struct State;
  explicit PackReader(std::unique_ptr<State> state);
  // Checks and opens the archive `state` views.
  static Expected<PackReader> open(std::unique_ptr<State> state, const PackLimits& limits);
  std::unique_ptr<State> state_;
};

}  // namespace pelverine::pack

#pragma once
// The bake cache: files named by the digest of everything that decided them,
// so a lookup is a file read and a stale entry can never be found.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelverine::pack {

class BakeCache {
 public:
  explicit BakeCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

  std::optional<std::string> get(const std::string& key, const std::string& ext) const;
  void put(const std::string& key, const std::string& ext, const std::string& bytes) const;
  void put(const std::string& key, const std::string& ext,
           const std::vector<std::uint8_t>& bytes) const;
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path pathOf(const std::string& key, const std::string& ext) const;
  std::filesystem::path dir_;
};

}  // namespace pelverine::pack

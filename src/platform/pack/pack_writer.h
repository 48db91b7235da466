#pragma once
// Builds a pack archive in memory. The pack tool adds the manifest and content
// files and gets the archive's bytes; the same input always gives the same
// bytes (sorted entries, fixed timestamps), so an unchanged pack rebakes
// byte-identical and its signature stays valid.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/pack/expected.h"

namespace pelverine::pack {

class PackWriter {
 public:
  // Adds a file. Names are relative paths with '/' separators (see
  // isSafeEntryName); an invalid or repeated name is an error.
  // WebP, OGG, PNG and JPEG are stored as they are; everything else is deflated.
  Expected<Done> add(std::string_view name, std::vector<std::uint8_t> bytes);
  Expected<Done> add(std::string_view name, std::string_view text);

  // Adds "pack.json" from `manifest` after checking its required fields.
  Expected<Done> setManifest(const nlohmann::json& manifest);

  // The finished zip archive. Fails when there is no valid pack.json.
  Expected<std::vector<std::uint8_t>> finish() const;

 private:
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> files_;  // sorted by name
};

// True when `name` is a relative path of non-empty segments, without "." or
// ".." segments, a leading '/', a backslash, a drive colon or a NUL byte.
bool isSafeEntryName(std::string_view name);

}  // namespace pelverine::pack

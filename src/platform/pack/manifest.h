#pragma once
// The description every pack carries in its "pack.json": which kind of pack it
// is, which one, which version, plus the sections the game reads (kept as JSON).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/pack/expected.h"

namespace pelverine::pack {

inline constexpr std::string_view kManifestName = "pack.json";
// The newest manifest layout this build reads; packs with a larger "format" are refused.
inline constexpr int kManifestFormat = 1;

enum class PackKind : std::uint8_t { Level, Ui, Shell, Promo };

// "level", "ui", "shell", "promo".
std::string_view kindName(PackKind kind);
std::optional<PackKind> parseKind(std::string_view name);

// Its implicit noexcept members can throw only where the JSON document's own
// destructor and moves allocate, which the JSON library does not mark.
// NOLINTNEXTLINE(bugprone-exception-escape): the throw lies in the JSON library's members
struct PackManifest {
  int format = kManifestFormat;
  PackKind kind = PackKind::Level;
  std::uint32_t number = 0;   // which level, promotion, ...; 0 for the single ui and shell packs
  std::uint32_t version = 0;  // grows with every published change of the pack
  nlohmann::json document;    // the whole pack.json, including the sections above
};

// Checks the required fields of a parsed pack.json. `packName` goes into errors.
Expected<PackManifest> readManifest(const nlohmann::json& document, std::string_view packName);

// Parses and checks pack.json text.
Expected<PackManifest> parseManifest(std::string_view text, std::string_view packName);

}  // namespace pelverine::pack

/*
 * Turns pack.json text into a checked manifest or an error that names the pack. The parsed JSON
 * goes to the field check, which tests format, kind, number and version in that order and returns
 * at the first fault. Format comes first, so a pack of a newer layout is reported as unsupported
 * before its other fields are judged.
 */
#include "platform/pack/manifest.h"

#include <array>
#include <limits>
#include <utility>

#include <fmt/format.h>

namespace pelverine::pack {
namespace {

// Both directions of the name lookup search this table, so a kind missing here would print as
// "unknown" and could not be parsed.
constexpr std::array<std::pair<PackKind, std::string_view>, 4> kKindNames{{
    {PackKind::Level, "level"},
    {PackKind::Ui, "ui"},
    {PackKind::Shell, "shell"},
    {PackKind::Promo, "promo"},
}};

// A non-negative integer that fits 32 bits, as "number" and "version" must be.
std::optional<std::uint32_t> readUint32(const nlohmann::json& value) {
  // Parsed text gives unsigned numbers, JSON built in code gives signed ones.
  if (value.is_number_unsigned()) {
    // Read at 64 bits before the range check, so 4294967296 is refused instead of wrapping to 0.
    const auto v = value.get<std::uint64_t>();
    if (v <= std::numeric_limits<std::uint32_t>::max()) return static_cast<std::uint32_t>(v);
  } else if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v >= 0 && v <= std::int64_t{std::numeric_limits<std::uint32_t>::max()}) {
      return static_cast<std::uint32_t>(v);
    }
  }
  return std::nullopt;
}

PackError fieldError(std::string_view packName, std::string_view problem) {
  return PackError{fmt::format("{}: {}: {}", packName, kManifestName, problem)};
}

}  // namespace

std::string_view kindName(PackKind kind) {
  for (const auto& [k, name] : kKindNames) {
    if (k == kind) return name;
  }
  return "unknown";
}

std::optional<PackKind> parseKind(std::string_view name) {
  for (const auto& [k, n] : kKindNames) {
    if (n == name) return k;
  }
  return std::nullopt;
}

Expected<PackManifest> readManifest(const nlohmann::json& document, std::string_view packName) {
  if (!document.is_object()) return fieldError(packName, "is not a JSON object");
  PackManifest manifest;
  const auto format = document.find("format");
  if (format == document.end() || !readUint32(*format)) {
    return fieldError(packName, "\"format\" must be a non-negative integer");
  }
  // Safe to dereference, as the check above has already returned when there is no value. With
  // kManifestFormat at 1, both 0 and 2 are refused below.
  const std::uint32_t formatNumber = *readUint32(*format);
  if (formatNumber < 1 || formatNumber > static_cast<std::uint32_t>(kManifestFormat)) {
    return fieldError(packName, fmt::format("format {} is not supported (this build reads {})",
                                            formatNumber, kManifestFormat));
  }
  manifest.format = static_cast<int>(formatNumber);

  const auto kind = document.find("kind");
  // The string test must come before get, which throws on a value of another type. A missing kind,
  // a wrong type and an unknown name all end in the same error.
  const std::optional<PackKind> parsedKind = kind != document.end() && kind->is_string()
                                                 ? parseKind(kind->get<std::string>())
                                                 : std::nullopt;
  if (!parsedKind) {
    return fieldError(packName, "\"kind\" must be one of \"level\", \"ui\", \"shell\", \"promo\"");
  }
  manifest.kind = *parsedKind;

  // Each key is paired with a pointer to the field it fills. A missing key is an error too, so the
  // zero defaults of the struct never stand in for it.
  for (const auto& [key, target] :
       {std::pair{"number", &manifest.number}, std::pair{"version", &manifest.version}}) {
    const auto field = document.find(key);
    const auto value = field != document.end() ? readUint32(*field) : std::nullopt;
    if (!value) {
      return fieldError(packName, fmt::format("\"{}\" must be an integer from 0 to {}", key,
                                              std::numeric_limits<std::uint32_t>::max()));
    }
    *target = *value;
  }
  // A full copy, so the manifest does not depend on the caller's document staying alive.
  manifest.document = document;
  return manifest;
}

Expected<PackManifest> parseManifest(std::string_view text, std::string_view packName) {
  // Without exceptions: a malformed manifest yields a discarded value.
  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) return fieldError(packName, "is not valid JSON");
  return readManifest(document, packName);
}

}  // namespace pelverine::pack

/*
 * Turns a referral id into text that can sit in an invite link, and back again. Outward,
 * inviteLink calls scrambledValue, which applies xorString, appendUnit and percent-encoding in
 * that order. Inward, linkValue cuts the raw value out of a link, and readReferrer undoes those
 * steps in reverse and ends with validReferralId. No state is kept: both directions work from the
 * CodeRules passed in, so an id survives the trip only when both sides use the same rules.
 */
#include "services/referral/referral_code.h"

#include <algorithm>

namespace pelverine::services::referral {
namespace {

constexpr std::uint32_t kLow16 = 0xFFFF;
constexpr char kHex[] = "0123456789ABCDEF";

bool idCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

bool unreserved(unsigned char c) {
  return idCharacter(static_cast<char>(c)) || c == '.' || c == '~';
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// One 16-bit unit as UTF-8; surrogates are written like any other unit of
// their range, so every unit survives the trip.
void appendUnit(std::string& out, char16_t unit) {
  const auto u = static_cast<std::uint32_t>(unit);
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

// The units of `bytes` written as appendUnit writes them; none when the
// bytes are not in that form.
std::optional<std::u16string> readUnits(std::string_view bytes) {
  std::u16string units;
  std::size_t i = 0;
  const auto continuation = [&](std::size_t at) {
    return at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
  };
  while (i < bytes.size()) {
    // Read as unsigned: where char is signed, a byte of 0x80 or more would be negative and pass
    // the ASCII test.
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::uint32_t unit = 0;
    if (lead < 0x80) {
      unit = lead;
      i += 1;
    } else if ((lead & 0xE0) == 0xC0 && continuation(i + 1)) {
      unit = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(bytes[i + 1]) & 0x3Fu);
      // Refuses a longer form than appendUnit would choose: C1 81 would give 0x41, which
      // appendUnit writes as the single byte 41.
      if (unit < 0x80) return std::nullopt;
      i += 2;
    } else if ((lead & 0xF0) == 0xE0 && continuation(i + 1) && continuation(i + 2)) {
      unit = ((lead & 0x0Fu) << 12) | ((static_cast<unsigned char>(bytes[i + 1]) & 0x3Fu) << 6) |
             (static_cast<unsigned char>(bytes[i + 2]) & 0x3Fu);
      if (unit < 0x800) return std::nullopt;
      i += 3;
    } else {
      // A stray continuation byte, a sequence cut short or a four-byte lead ends here, since
      // appendUnit writes at most three bytes for a unit.
      return std::nullopt;
    }
    units += static_cast<char16_t>(unit);
  }
  return units;
}

// Percent-decodes once; none for a '%' not followed by two hex digits.
std::optional<std::string> percentDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must lie inside the text: "%4" has size 2, so 0 + 2 >= 2 refuses it, while "%41"
    // passes and gives 'A'.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexDigit(text[i + 1]);
    const int low = hexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

}  // namespace

std::u16string xorString(std::u16string_view text, std::uint32_t key) {
  std::u16string out(text);
  for (char16_t& unit : out) unit = static_cast<char16_t>((unit ^ key) & kLow16);
  return out;
}

bool validReferralId(const CodeRules& rules, std::string_view id) {
  // An empty marker is a prefix of every text, so it is refused first. The prefix test also keeps
  // the substr below in range.
  if (rules.marker.empty() || !id.starts_with(rules.marker)) return false;
  const std::string_view rest = id.substr(rules.marker.size());
  return !rest.empty() && rest.size() <= kMaxIdLength && std::ranges::all_of(rest, idCharacter);
}

std::optional<std::string> ownReferralId(const CodeRules& rules, std::string_view installationId) {
  if (installationId.empty()) return std::nullopt;
  std::string id = rules.marker + std::string(installationId);
  // An installation id that is too long or holds another character, such as '.', gives none too,
  // so an id returned here is one validReferralId accepts.
  if (!validReferralId(rules, id)) return std::nullopt;
  return id;
}

// With a key of 0x1234, 'A' (0x41) becomes the unit 0x1275, then the bytes E1 89 B5, then the text
// "%E1%89%B5".
std::string scrambledValue(const CodeRules& rules, std::string_view id) {
  // Ids are ASCII, so each byte is one unit.
  const std::u16string units = xorString(std::u16string(id.begin(), id.end()), rules.key);
  std::string bytes;
  for (char16_t unit : units) appendUnit(bytes, unit);
  std::string out;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (unreserved(byte)) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

std::string inviteLink(const CodeRules& rules, std::string_view gameUrl, std::string_view id) {
  // A link without a query gets one, so that the id is a parameter of it.
  const char* joint = gameUrl.find('?') == std::string_view::npos ? "?" : "&";
  return std::string(gameUrl) + joint + rules.linkKey + "=" + scrambledValue(rules, id);
}

// inviteLink writes the link key unencoded, so it may hold only characters that cannot end or
// split a parameter.
bool usableRules(const CodeRules& rules) {
  return rules.marker.size() == kMarkerLength &&
         std::ranges::all_of(rules.marker,
                             [](char c) {
                               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                      (c >= '0' && c <= '9');
                             }) &&
         !rules.linkKey.empty() && std::ranges::all_of(rules.linkKey, idCharacter);
}

std::optional<std::string> linkValue(const CodeRules& rules, std::string_view link) {
  const std::size_t query = link.find_first_of("?&");
  if (query == std::string_view::npos || rules.linkKey.empty()) return std::nullopt;
  const std::string wanted = rules.linkKey + "=";
  std::size_t at = query;
  // `at` rests on the separator before the next parameter. For the key "r" and "g?a=1&r=X#t", it
  // starts at 1, skips "a=1", moves to the '&' at 5 and returns "X". A '#' or the end of the link
  // stops the search, and the first match wins.
  while (at != std::string_view::npos && at < link.size()) {
    const std::size_t start = at + 1;
    const std::size_t end = std::min(link.find_first_of("&#", start), link.size());
    const std::string_view parameter = link.substr(start, end - start);
    if (parameter.starts_with(wanted)) return std::string(parameter.substr(wanted.size()));
    at = end < link.size() && link[end] == '&' ? end : std::string_view::npos;
  }
  return std::nullopt;
}

std::optional<std::string> readReferrer(const CodeRules& rules, std::string_view value) {
  const std::optional<std::string> bytes = percentDecode(value);
  if (!bytes) return std::nullopt;
  const std::optional<std::u16string> units = readUnits(*bytes);
  if (!units) return std::nullopt;
  const std::u16string plain = xorString(*units, rules.key);
  std::string id;
  for (char16_t unit : plain) {
    // Checked before narrowing: the cast would drop the high byte, so a unit of 0x0141 from a
    // wrong key would turn into 'A'.
    if (unit >= 0x80) return std::nullopt;
    id += static_cast<char>(unit);
  }
  if (!validReferralId(rules, id)) return std::nullopt;
  return id;
}

}  // namespace pelverine::services::referral

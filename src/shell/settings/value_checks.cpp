// URL, mail address and key text checks for settings values.
#include "shell/settings/value_checks.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>

#include <fmt/format.h>

#include "platform/http/url_policy.h"

namespace pelverine::settings {

namespace {

constexpr std::string_view kSecureScheme = "https://";
constexpr std::string_view kPlainScheme = "http://";

bool isBlankOrControl(char c) {
  // Where char is signed, the bytes of non-ASCII letters are negative and would pass as control
  // characters without this cast.
  const auto code = static_cast<unsigned char>(c);
  return code <= ' ' || code == 0x7f;
}

// The host of an authority such as "[::1]:8080" or "example.com:443".
std::string_view hostOf(std::string_view authority) {
  // An IPv6 host contains colons itself, so it is cut after the bracket: "[::1]:8080" gives
  // "[::1]". Without a closing bracket the host is empty, which checkUrl refuses.
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    return close == std::string_view::npos ? std::string_view{} : authority.substr(0, close + 1);
  }
  return authority.substr(0, authority.find(':'));
}

}  // namespace

// Returns an empty string for an acceptable URL and otherwise the reason, as the other check
// functions here do.
std::string checkUrl(std::string_view url) {
  if (std::any_of(url.begin(), url.end(), isBlankOrControl)) {
    return "a URL must not contain spaces or control characters";
  }
  const bool secure = url.starts_with(kSecureScheme);
  if (!secure && !url.starts_with(kPlainScheme)) {
    return fmt::format("'{}' is not an https:// URL", url);
  }
  const std::string_view rest = url.substr(secure ? kSecureScheme.size() : kPlainScheme.size());
  // The authority ends at the first '/', '?' or '#', so an '@' later in the path is allowed.
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) {
    return fmt::format("'{}' must not carry a user name or password", url);
  }
  const std::string_view host = hostOf(authority);
  if (host.empty()) return fmt::format("'{}' has no host", url);
  if (!secure && !http::isLoopbackHost(host)) {
    return fmt::format("'{}' is not an https:// URL (plain http:// is only for loopback hosts)",
                       url);
  }
  return {};
}

std::string checkMailAddress(std::string_view address) {
  const std::size_t at = address.find('@');
  const bool shaped = at != std::string_view::npos && at > 0 &&
                      address.find('@', at + 1) == std::string_view::npos &&
                      address.find('.', at + 2) != std::string_view::npos &&
                      !address.ends_with('.') &&
                      std::none_of(address.begin(), address.end(), isBlankOrControl);
  if (!shaped) return fmt::format("'{}' is not a mail address such as help@example.com", address);
  return {};
}

std::variant<pack::PublicKey, std::string> readPackKey(std::string_view text) {
  if (auto key = pack::PublicKey::fromSetting(text)) return *key;
  // Why it is none, for the settings' author.
  constexpr std::size_t kHexDigits = pack::PublicKey::kBytes * 2;
  // The test for empty text is needed because all_of is true for an empty range.
  const bool allHex = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
  });
  // Asked before base64, since hex digits are base64 characters too; a key two digits short is
  // thus told "62 hex digits; it must have 64".
  if (allHex) {
    return fmt::format("the key has {} hex digits; it must have {}", text.size(), kHexDigits);
  }
  if (const std::optional<std::size_t> decoded = pack::base64Bytes(text)) {
    return fmt::format("the key decodes to {} bytes; it must be {} ({} hex digits or base64)",
                       *decoded, pack::PublicKey::kBytes, kHexDigits);
  }
  return fmt::format("the key is neither hex nor base64; it must be {} bytes ({} hex digits)",
                     pack::PublicKey::kBytes, kHexDigits);
}

std::string checkReferralMarker(std::string_view text) {
  const bool shaped =
      text.size() == 4 && std::all_of(text.begin(), text.end(), [](char c) {
        // Explicit ASCII ranges, so the result does not depend on the locale as isalnum would.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      });
  return shaped ? std::string() : "a marker is exactly 4 letters or digits";
}

std::string checkScrambleKey(std::string_view text) {
  constexpr std::uint64_t kLargest = 0xFFFFFFFFu;
  constexpr std::size_t kMostDigits = 10;
  const char* problem = "a key is a decimal number from 0 to 4294967295";
  // At most ten digits also keeps the sum below from overflowing 64 bits. Leading zeros count
  // towards the ten.
  if (text.empty() || text.size() > kMostDigits) return problem;
  std::uint64_t value = 0;
  for (char c : text) {
    // Signs, spaces and decimal points end here as well.
    if (c < '0' || c > '9') return problem;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  // Ten digits can still be too many: 4294967295 passes, 4294967296 does not.
  return value <= kLargest ? std::string() : problem;
}

}  // namespace pelverine::settings

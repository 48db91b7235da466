#pragma once
// Checks on the text of single settings values: URLs, mail addresses and keys.
// Each returns an empty string when the value is good, else the reason; the
// pack key is read into the key itself.

#include <string>
#include <string_view>
#include <variant>

#include "platform/pack/pack_keys.h"

namespace pelverine::settings {

// An https:// URL with a host; plain http:// only to a loopback host, which
// tests use for local servers.
std::string checkUrl(std::string_view url);

// A bare mail address: one '@', a name before it and a dotted domain after.
std::string checkMailAddress(std::string_view address);

// A pack key: its 32 bytes as 64 hex digits or as base64 (padded or not).
// The key, or why the text is none.
std::variant<pack::PublicKey, std::string> readPackKey(std::string_view text);

// The referral marker: exactly 4 letters or digits.
std::string checkReferralMarker(std::string_view text);

// A scramble key: a decimal number from 0 to 4294967295.
std::string checkScrambleKey(std::string_view text);

}  // namespace pelverine::settings

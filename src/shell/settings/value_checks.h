#pragma once
// Checks on the text of single settings values: URLs, mail addresses and keys.
// Each returns an empty string when the value is good, else the reason.

#include <string>
#include <string_view>

namespace pelverine::settings {

// An https:// URL with a host; plain http:// only to a loopback host, which
// tests use for local servers.
std::string checkUrl(std::string_view url);

// A bare mail address: one '@', a name before it and a dotted domain after.
std::string checkMailAddress(std::string_view address);

// Exactly `bytes` bytes written as hex digits or as base64 (padded or not).
std::string checkKeyText(std::string_view text, std::size_t bytes);

// The referral marker: exactly 4 letters or digits.
std::string checkReferralMarker(std::string_view text);

// A scramble key: a decimal number from 0 to 4294967295.
std::string checkScrambleKey(std::string_view text);

}  // namespace pelverine::settings

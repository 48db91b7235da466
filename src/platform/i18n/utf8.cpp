// Strict UTF-8 validation after the well-formed byte table of Unicode.
#include "platform/i18n/utf8.h"

#include <cstdint>

namespace pelverine::i18n {

namespace {

constexpr std::uint8_t kContinuationLow = 0x80;
constexpr std::uint8_t kContinuationHigh = 0xBF;

bool isContinuation(std::uint8_t byte) {
  return byte >= kContinuationLow && byte <= kContinuationHigh;
}

// How many bytes a sequence starting with `lead` takes, and the range its
// second byte must fall in (narrower than a plain continuation byte where
// that rules out overlong forms, surrogates or values past U+10FFFF);
// length 0 for a byte that cannot start a sequence.
struct Lead {
  int length = 0;
  std::uint8_t secondLow = kContinuationLow;
  std::uint8_t secondHigh = kContinuationHigh;
};

Lead classify(std::uint8_t lead) {
  if (lead < 0x80) return {1};
  if (lead < 0xC2) return {};  // continuation byte or overlong two-byte form
  if (lead < 0xE0) return {2};
  if (lead == 0xE0) return {3, 0xA0, kContinuationHigh};
  if (lead == 0xED) return {3, kContinuationLow, 0x9F};  // not a surrogate
  if (lead < 0xF0) return {3};
  if (lead == 0xF0) return {4, 0x90, kContinuationHigh};
  if (lead < 0xF4) return {4};
  if (lead == 0xF4) return {4, kContinuationLow, 0x8F};  // up to U+10FFFF
  return {};
}

}  // namespace

std::optional<std::size_t> firstInvalidUtf8(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const Lead lead = classify(static_cast<std::uint8_t>(bytes[at]));
    if (lead.length == 0) return at;
    const auto length = static_cast<std::size_t>(lead.length);
    if (length > 1) {
      if (at + length > bytes.size()) return at;
      const auto second = static_cast<std::uint8_t>(bytes[at + 1]);
      if (second < lead.secondLow || second > lead.secondHigh) return at;
      for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(static_cast<std::uint8_t>(bytes[at + i]))) return at;
      }
    }
    at += length;
  }
  return std::nullopt;
}

}  // namespace pelverine::i18n

/*
 * Copies unreserved and kept bytes unchanged and writes the others as a percent sign and two hex
 * digits.
 */
#include "platform/links/percent_encoding.h"

namespace pelverine::links {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr unsigned kNibbleBits = 4;
constexpr unsigned kNibbleMask = 0x0F;

bool unreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string percentEncode(std::string_view text, std::string_view keep) {
  std::string encoded;
  encoded.reserve(text.size());
  for (const char c : text) {
    if (unreserved(c) || keep.find(c) != std::string_view::npos) {
      encoded += c;
      continue;
    }
    // Where char is signed, bytes from 0x80 up would give negative indexes without this cast; 0xC3
    // splits into 12 and 3, giving "%C3".
    const auto byte = static_cast<unsigned char>(c);
    encoded += '%';
    encoded += kHexDigits[byte >> kNibbleBits];
    encoded += kHexDigits[byte & kNibbleMask];
  }
  return encoded;
}

}  // namespace pelverine::links

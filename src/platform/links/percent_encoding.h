#pragma once
// Percent-encoding of text placed into a URI, byte by byte, so that spaces,
// line feeds, reserved marks and letters of any script reach the receiver
// intact.

#include <string>
#include <string_view>

namespace pelverine::links {

// Every byte of `text` except the unreserved marks (letters A-Z and a-z,
// digits, "-", ".", "_", "~") and the bytes of `keep` becomes "%XX" with
// upper-case hex digits; UTF-8 letters become one "%XX" per byte.
std::string percentEncode(std::string_view text, std::string_view keep = {});

}  // namespace pelverine::links

#pragma once
// Text without the blanks around it, for readers of hand-written files. Each
// reader names the characters it counts as blank, since their formats differ
// (a catalogue line keeps a leading carriage return, a key file takes any
// white space).

#include <string_view>

namespace pelverine::text {

// The characters std::isspace takes in the C locale.
inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// `text` without the leading characters that `blanks` holds.
constexpr std::string_view trimFront(std::string_view text, std::string_view blanks) {
  const auto first = text.find_first_not_of(blanks);
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// `text` without the trailing characters that `blanks` holds.
constexpr std::string_view trimBack(std::string_view text, std::string_view blanks) {
  const auto last = text.find_last_not_of(blanks);
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// `text` without the characters that `blanks` holds at either end.
constexpr std::string_view trim(std::string_view text, std::string_view blanks) {
  return trimBack(trimFront(text, blanks), blanks);
}

}  // namespace pelverine::text

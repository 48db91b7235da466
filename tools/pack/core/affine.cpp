/*
 * Walks the text once with a single index that the separator skipper and the parsing loop share.
 * Each function found becomes one map multiplied onto the running result, and the first malformed
 * piece abandons the whole text with nullopt. Empty or blank text never enters the loop and yields
 * a default Affine.
 */
#include "pack/core/affine.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace pelverine::pack {

namespace {

using render::Affine;

bool isSeparator(char ch) { return std::isspace(static_cast<unsigned char>(ch)) || ch == ','; }

}  // namespace

std::optional<Affine> parseTransform(std::string_view text) {
  Affine result;
  std::size_t i = 0;
  auto skip = [&] {
    while (i < text.size() && isSeparator(text[i])) ++i;
  };
  skip();
  while (i < text.size()) {
    const std::size_t nameStart = i;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
    const std::string_view name = text.substr(nameStart, i - nameStart);
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size() || text[i] != '(') return std::nullopt;
    ++i;
    std::vector<double> v;
    for (;;) {
      skip();
      if (i < text.size() && text[i] == ')') break;
      double number = 0;
      const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), number);
      // Running out of text counts as a failed number too, so a list with no closing bracket ends
      // here.
      if (ec != std::errc()) return std::nullopt;
      i = static_cast<std::size_t>(end - text.data());
      v.push_back(number);
    }
    ++i;
    Affine m;
    // The argument count is part of the match, so a known name with the wrong number of values
    // falls through to nullopt.
    if (name == "matrix" && v.size() == 6) {
      m = {v[0], v[1], v[2], v[3], v[4], v[5]};
    } else if (name == "translate" && (v.size() == 1 || v.size() == 2)) {
      m = {1, 0, 0, 1, v[0], v.size() == 2 ? v[1] : 0};
    } else if (name == "scale" && (v.size() == 1 || v.size() == 2)) {
      // A lone value serves both axes here, while a lone translate value leaves y at 0.
      m = {v[0], 0, 0, v.size() == 2 ? v[1] : v[0], 0, 0};
    } else if (name == "rotate" && v.size() == 1) {
      m = Affine::rotationDegrees(v[0]);
    } else if (name == "rotate" && v.size() == 3) {
      // Read right to left: the centre moves to the origin, the turn happens there, and the centre
      // moves back.
      m = Affine::translation(v[1], v[2]) * Affine::rotationDegrees(v[0]) *
          Affine::translation(-v[1], -v[2]);
    } else if (name == "skewX" && v.size() == 1) {
      m = {1, 0, std::tan(v[0] * std::numbers::pi / 180), 1, 0, 0};
    } else if (name == "skewY" && v.size() == 1) {
      m = {1, std::tan(v[0] * std::numbers::pi / 180), 0, 1, 0, 0};
    } else {
      return std::nullopt;
    }
    result = result * m;
    skip();
  }
  return result;
}

}  // namespace pelverine::pack

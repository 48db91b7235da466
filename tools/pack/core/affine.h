#pragma once
// A 2D affine transform as SVG writes it, parsed from a `transform`
// attribute, so the baker can place a pre-rendered picture of an element in
// its parent's coordinates.

#include <optional>
#include <string_view>

namespace pelverine::pack {

// Maps (x, y) to (a x + c y + e, b x + d y + f), as SVG's matrix(a b c d e f).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  // This transform applied after `inner`.
  Affine operator*(const Affine& inner) const;
  std::optional<Affine> inverse() const;
};

// Parses a transform list (matrix, translate, scale, rotate, skewX, skewY);
// nullopt if the text is not one.
std::optional<Affine> parseTransform(std::string_view text);

}  // namespace pelverine::pack

#pragma once
// Colours as the kit writes them ("#rrggbb"), with the tone shifts the
// generators use to make each brick or board a little different.

#include <optional>
#include <string>
#include <string_view>

namespace pelverine::pack {

// A colour with channels in 0..1.
struct Colour {
  double r = 0;
  double g = 0;
  double b = 0;

  // "#rrggbb".
  std::string hex() const;
  // Brighter for factor > 1, darker below; channels are clamped.
  Colour scaled(double factor) const;
  // Linear mix toward `other` by t in 0..1.
  Colour mixed(const Colour& other, double t) const;
};

// Parses "#rgb" or "#rrggbb"; nullopt for anything else.
std::optional<Colour> parseColour(std::string_view text);

}  // namespace pelverine::pack

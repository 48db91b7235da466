/*
 * Converts between hex text and channels held as fractions of 255, with scaling and mixing done on
 * the fractions. Rounding to bytes happens only when the text is written, so small tone shifts are
 * not lost between steps.
 */
#include "pack/core/colour.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

namespace pelverine::pack {

namespace {
constexpr double kChannelMax = 255.0;

// Clamping first keeps the result in 0 to 255, which hex() needs for exactly two digits per
// channel; 0.5 gives 127.5, which rounds to 128.
int toByte(double channel) {
  return static_cast<int>(std::lround(std::clamp(channel, 0.0, 1.0) * kChannelMax));
}

std::optional<int> hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}
}  // namespace

std::string Colour::hex() const {
  return fmt::format("#{:02x}{:02x}{:02x}", toByte(r), toByte(g), toByte(b));
}

Colour Colour::scaled(double factor) const {
  return {std::clamp(r * factor, 0.0, 1.0), std::clamp(g * factor, 0.0, 1.0),
          std::clamp(b * factor, 0.0, 1.0)};
}

// Nothing is clamped here, so t outside 0..1 can push a channel out of range.
Colour Colour::mixed(const Colour& other, double t) const {
  return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t};
}

std::optional<Colour> parseColour(std::string_view text) {
  if (text.empty() || text.front() != '#') return std::nullopt;
  text.remove_prefix(1);
  const bool shortForm = text.size() == 3;
  if (!shortForm && text.size() != 6) return std::nullopt;
  double channels[3] = {0, 0, 0};
  for (std::size_t i = 0; i < 3; ++i) {
    int value = 0;
    if (shortForm) {
      auto d = hexDigit(text[i]);
      if (!d) return std::nullopt;
      // Multiplying by 17 repeats the digit: 8 becomes 136, which is 0x88.
      value = *d * 17;
    } else {
      auto hi = hexDigit(text[2 * i]);
      auto lo = hexDigit(text[2 * i + 1]);
      if (!hi || !lo) return std::nullopt;
      value = *hi * 16 + *lo;
    }
    channels[i] = value / kChannelMax;
  }
  return Colour{channels[0], channels[1], channels[2]};
}

}  // namespace pelverine::pack

#pragma once
// How any amount becomes a coin balance: the balance is a 32-bit number, so
// an amount past its range stops at the range's end instead of wrapping.

#include <cmath>
#include <cstdint>
#include <limits>

namespace pelverine::host {

inline constexpr std::int32_t kMostCoins = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int32_t kFewestCoins = std::numeric_limits<std::int32_t>::min();

// A whole amount held within the balance's range.
constexpr std::int32_t saturatedCoins(std::int64_t amount) {
  if (amount > kMostCoins) return kMostCoins;
  if (amount < kFewestCoins) return kFewestCoins;
  return static_cast<std::int32_t>(amount);
}

// Any number as coins: the fraction cut, held within the range; a value
// that is no number counts as 0.
inline std::int32_t saturatedCoins(double amount) {
  if (std::isnan(amount)) return 0;
  const double whole = std::trunc(amount);
  if (whole >= static_cast<double>(kMostCoins)) return kMostCoins;
  if (whole <= static_cast<double>(kFewestCoins)) return kFewestCoins;
  return static_cast<std::int32_t>(whole);
}

}  // namespace pelverine::host

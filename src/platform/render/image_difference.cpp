/*
 * Averages the absolute differences of matching channel bytes: {10, 20} against {13, 19} gives (3
 * + 1) / 2 = 2.
 */
#include "platform/render/image_difference.h"

#include <cstdlib>

namespace pelverine::render {

std::optional<double> meanDifference(const render::Image& a, const render::Image& b) {
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size())
    return std::nullopt;
  if (a.pixels.empty()) return 0.0;
  double sum = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) sum += std::abs(a.pixels[i] - b.pixels[i]);
  return sum / static_cast<double>(a.pixels.size());
}

}  // namespace pelverine::render

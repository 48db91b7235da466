#include "pack/core/displacement.h"

#include <cmath>
#include <cstdint>

namespace pelverine::pack {

namespace {

constexpr std::size_t kBytesPerPixel = 4;
constexpr double kChannelMax = 255.0;
constexpr double kNeutral = 0.5;  // a map value that moves nothing
// Bilinear weights are kept to this many bits, as pixman keeps them, so
// the samples round as librsvg's own drawing rounds them.
constexpr int kWeightBits = 7;
constexpr int kWeightOne = 1 << kWeightBits;

std::size_t channelIndex(MapChannel c) { return static_cast<std::size_t>(c); }

// A map channel from 0 to 1, its colour divided by alpha as the primitive reads it.
double mapValue(const std::uint8_t* pixel, MapChannel c) {
  const double alpha = pixel[channelIndex(MapChannel::alpha)];
  if (c == MapChannel::alpha) return alpha / kChannelMax;
  if (alpha == 0) return 0;
  return pixel[channelIndex(c)] / alpha;
}

}  // namespace

render::Image displace(const render::Image& source, const render::Image& map,
                       const DisplacementParams& params) {
  render::Image out;
  out.width = source.width;
  out.height = source.height;
  const auto width = static_cast<std::size_t>(source.width);
  const auto height = static_cast<std::size_t>(source.height);
  out.pixels.assign(width * height * kBytesPerPixel, 0);
  if (map.width != source.width || map.height != source.height) return out;

  // A source pixel, or transparent outside the picture.
  auto at = [&](long x, long y, std::size_t channel) -> int {
    if (x < 0 || y < 0 || x >= source.width || y >= source.height) return 0;
    return source.pixels[(static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) *
                             kBytesPerPixel +
                         channel];
  };
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint8_t* m = &map.pixels[(y * width + x) * kBytesPerPixel];
      const double dx = params.scaleX * (mapValue(m, params.xChannel) - kNeutral);
      const double dy = params.scaleY * (mapValue(m, params.yChannel) - kNeutral);
      const double sx = static_cast<double>(x) + dx, sy = static_cast<double>(y) + dy;
      const double fx = std::floor(sx), fy = std::floor(sy);
      const int wx = static_cast<int>((sx - fx) * kWeightOne);
      const int wy = static_cast<int>((sy - fy) * kWeightOne);
      const auto x0 = static_cast<long>(fx), y0 = static_cast<long>(fy);
      std::uint8_t* o = &out.pixels[(y * width + x) * kBytesPerPixel];
      for (std::size_t c = 0; c < kBytesPerPixel; ++c) {
        const int top = at(x0, y0, c) * (kWeightOne - wx) + at(x0 + 1, y0, c) * wx;
        const int bottom = at(x0, y0 + 1, c) * (kWeightOne - wx) + at(x0 + 1, y0 + 1, c) * wx;
        const int value = top * (kWeightOne - wy) + bottom * wy;
        o[c] =
            static_cast<std::uint8_t>((value + kWeightOne * kWeightOne / 2) >> (2 * kWeightBits));
      }
    }
  }
  return out;
}

}  // namespace pelverine::pack

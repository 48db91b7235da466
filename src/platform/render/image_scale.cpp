// Area-averaging shrink, separable: across each old row, then down.
#include "platform/render/image_scale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelverine::render {
namespace {

constexpr std::size_t kChannels = 4;

// One source pixel's share of a new pixel.
struct Tap {
  std::size_t source;
  float weight;
};

// For every new pixel along an axis of `from` old pixels shrunk to `to`,
// the old pixels it covers and the share of each (shares sum to 1).
std::vector<std::vector<Tap>> tapsFor(int from, int to) {
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(to));
  const double ratio = static_cast<double>(from) / to;
  for (int out = 0; out < to; ++out) {
    const double begin = out * ratio;
    const double end = std::min<double>(from, (out + 1) * ratio);
    for (auto in = static_cast<int>(std::floor(begin)); in < end; ++in) {
      const double covered = std::min<double>(in + 1, end) - std::max<double>(in, begin);
      if (covered <= 0) continue;
      taps[static_cast<std::size_t>(out)].push_back(
          Tap{static_cast<std::size_t>(in), static_cast<float>(covered / ratio)});
    }
  }
  return taps;
}

std::uint8_t toByte(float value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

Image shrunk(const Image& image, int width, int height) {
  if (image.planes || width <= 0 || height <= 0 ||
      (width >= image.width && height >= image.height) || width > image.width ||
      height > image.height) {
    return image;
  }
  const auto oldWidth = static_cast<std::size_t>(image.width);
  const std::size_t rowFloats = static_cast<std::size_t>(width) * kChannels;
  const auto across = tapsFor(image.width, width);
  const auto down = tapsFor(image.height, height);
  Image result;
  result.width = width;
  result.height = height;
  result.pixelSpanX = image.pixelSpanX * image.width / width;
  result.pixelSpanY = image.pixelSpanY * image.height / height;
  result.pixels.resize(rowFloats * static_cast<std::size_t>(height));
  // Row by row, so that only two rows of floats are held however large the
  // picture: each new row sums the old rows it covers, each narrowed first.
  std::vector<float> narrow(rowFloats);
  std::vector<float> sum(rowFloats);
  for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row) {
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (const Tap& rowTap : down[row]) {
      const std::uint8_t* source = image.pixels.data() + rowTap.source * oldWidth * kChannels;
      for (std::size_t column = 0; column < across.size(); ++column) {
        float pixel[kChannels] = {0, 0, 0, 0};
        for (const Tap& tap : across[column]) {
          const std::uint8_t* old = source + tap.source * kChannels;
          for (std::size_t c = 0; c < kChannels; ++c) pixel[c] += tap.weight * old[c];
        }
        for (std::size_t c = 0; c < kChannels; ++c) narrow[column * kChannels + c] = pixel[c];
      }
      for (std::size_t i = 0; i < rowFloats; ++i) sum[i] += rowTap.weight * narrow[i];
    }
    std::uint8_t* target = result.pixels.data() + row * rowFloats;
    for (std::size_t i = 0; i < rowFloats; ++i) target[i] = toByte(sum[i]);
  }
  return result;
}

Image shrunkToScale(Image image, double scale) {
  // Planes come shrunk from their decoder, or not at all.
  if (!(scale > 0 && scale < 1) || image.empty() || image.planes) return image;
  const int width = std::max(1, static_cast<int>(std::lround(image.width * scale)));
  const int height = std::max(1, static_cast<int>(std::lround(image.height * scale)));
  if (width >= image.width && height >= image.height) return image;
  return shrunk(image, std::min(width, image.width), std::min(height, image.height));
}

}  // namespace pelverine::render

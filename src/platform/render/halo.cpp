// Silhouette, blur and placement of glow halos.
#include "platform/render/halo.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace pelverine::render {

namespace {
constexpr int kBytesPerPixel = 4;
// As haloRadiusPixels keeps to 1..32, a texture caches at most 32 halos.
constexpr int kMaxHaloRadius = 32;
// Three box blurs approximate a Gaussian closely.
constexpr int kBlurPasses = 3;
// A plain blur leaves the halo half as strong at the picture's edge; this gain
// brings the edge back to full so the glow reads as light, not shadow.
constexpr int kHaloGain = 2;
// Matches the strength limit of 2 in haloPass, so that no pass needs more than the glow's own
// alpha.
constexpr int kMaxStrengthPasses = 2;

void boxBlurLine(const std::uint8_t* in, std::uint8_t* out, int count, std::ptrdiff_t stride,
                 int radius) {
  const int window = 2 * radius + 1;
  int sum = 0;
  auto at = [&](int i) -> int {
    return (i < 0 || i >= count) ? 0 : in[static_cast<std::ptrdiff_t>(i) * stride];
  };
  for (int i = -radius; i <= radius; ++i) sum += at(i);
  for (int i = 0; i < count; ++i) {
    out[static_cast<std::ptrdiff_t>(i) * stride] = static_cast<std::uint8_t>(sum / window);
    // Slides the window by one, adding the value that enters and removing the one that leaves, so
    // the cost per pixel does not grow with the radius.
    sum += at(i + radius + 1) - at(i - radius);
  }
}
// Splits the radius over the three passes: 10 gives 3 each, and anything below 6 gives 1.
int boxRadius(int radius) { return std::max(1, radius / kBlurPasses); }
}  // namespace

AlphaMask makeAlphaMask(const Image& image) {
  AlphaMask mask;
  if (image.empty()) return mask;
  // Rounds up so that leftover pixels get a cell: a width of 10 gives 3 cells, the last averaging
  // just 2 columns.
  mask.width = (image.width + kHaloStep - 1) / kHaloStep;
  mask.height = (image.height + kHaloStep - 1) / kHaloStep;
  constexpr std::uint8_t kOpaque = 255;
  mask.alpha.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height),
                    image.planes ? kOpaque : 0);
  if (image.planes) return mask;  // planes are opaque throughout
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      int sum = 0;
      int count = 0;
      for (int sy = y * kHaloStep; sy < std::min(image.height, (y + 1) * kHaloStep); ++sy) {
        for (int sx = x * kHaloStep; sx < std::min(image.width, (x + 1) * kHaloStep); ++sx) {
          sum +=
              image.pixels[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(image.width) +
                            static_cast<std::size_t>(sx)) *
                               kBytesPerPixel +
                           3];
          ++count;
        }
      }
      const auto index = static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width) +
                         static_cast<std::size_t>(x);
      mask.alpha[index] = static_cast<std::uint8_t>(sum / std::max(count, 1));
    }
  }
  return mask;
}

int haloRadiusPixels(const Affine& map, float radiusUnits) {
  const double unitsPerTexel = std::sqrt(std::abs(map.a * map.d - map.b * map.c));
  // A map without area would lead to a division by zero below.
  if (unitsPerTexel <= 0) return 1;
  const double radius = radiusUnits / (unitsPerTexel * kHaloStep);
  return std::clamp(static_cast<int>(std::lround(radius)), 1, kMaxHaloRadius);
}

// Each pass spreads the mask by one box radius, and the extra 1 leaves an empty border. Radius 10
// gives 3 * 3 + 1 = 10. buildHalo and haloMap both use this value, which keeps the halo lined up
// with its picture.
int haloPadding(int radius) { return kBlurPasses * boxRadius(radius) + 1; }

Image buildHalo(const AlphaMask& mask, int radius) {
  Image halo;
  if (mask.width <= 0 || mask.height <= 0) return halo;
  const int pad = haloPadding(radius);
  halo.width = mask.width + 2 * pad;
  halo.height = mask.height + 2 * pad;
  const auto w = static_cast<std::size_t>(halo.width);
  const auto h = static_cast<std::size_t>(halo.height);
  std::vector<std::uint8_t> plane(w * h, 0);
  std::vector<std::uint8_t> scratch(w * h, 0);
  for (int y = 0; y < mask.height; ++y) {
    std::copy_n(mask.alpha.begin() + std::ptrdiff_t{y} * mask.width, mask.width,
                plane.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y + pad) * w +
                                                            static_cast<std::size_t>(pad)));
  }
  const int blurRadius = boxRadius(radius);
  // Each pass blurs rows into scratch and columns back into plane, so the result ends in plane and
  // no line is blurred onto itself.
  for (int pass = 0; pass < kBlurPasses; ++pass) {
    for (std::size_t y = 0; y < h; ++y) {
      boxBlurLine(plane.data() + y * w, scratch.data() + y * w, halo.width, 1, blurRadius);
    }
    for (std::size_t x = 0; x < w; ++x) {
      boxBlurLine(scratch.data() + x, plane.data() + x, halo.height, static_cast<std::ptrdiff_t>(w),
                  blurRadius);
    }
  }
  halo.pixels.resize(w * h * kBytesPerPixel);
  for (std::size_t i = 0; i < w * h; ++i) {
    // Doubling is capped at 255, so 100 becomes 200 while 128 and above become 255. The same value
    // in all four bytes is white premultiplied by that alpha.
    const auto value = static_cast<std::uint8_t>(std::min(255, plane[i] * kHaloGain));
    std::fill_n(halo.pixels.begin() + static_cast<std::ptrdiff_t>(i * kBytesPerPixel),
                kBytesPerPixel, value);
  }
  return halo;
}

// Read from the right: shift by the padding, scale silhouette pixels to texture pixels, then apply
// the texture's map. With a padding of 10, halo pixel (10, 10) lands on texture pixel (0, 0) and
// (0, 0) on (-40, -40).
Affine haloMap(const Affine& map, int radius) {
  const int pad = haloPadding(radius);
  return map * Affine::scaling(kHaloStep, kHaloStep) * Affine::translation(-pad, -pad);
}

HaloPass haloPass(const Glow& glow, float alpha) {
  const float strength = std::clamp(glow.strength, 0.0f, 2.0f);
  HaloPass pass;
  // A strength of 1.5 gives two passes at 0.75 each. A strength of 0 still gives one pass, with
  // alpha 0, which avoids dividing by zero below.
  pass.passes = std::clamp(static_cast<int>(std::ceil(strength)), 1, kMaxStrengthPasses);
  pass.tint = glow.color;
  pass.tint.a =
      std::clamp(glow.color.a * alpha * strength / static_cast<float>(pass.passes), 0.0f, 1.0f);
  return pass;
}

}  // namespace pelverine::render

#include "pack/core/lighting.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace pelverine::pack {

namespace {

constexpr double kByte = 255.0;
// The vignette starts this far from the centre (0 centre, 1 corner).
constexpr double kVignetteStart = 0.3;

double smooth(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// How much a spot reaches point (x, y): 1 at its centre, 0 from radius r on.
double reach(const LightSpot& s, double x, double y) {
  // Most pixels lie outside most spots; the square test spares them the root.
  const double dx = x - s.cx, dy = y - s.cy;
  if (dx * dx + dy * dy >= s.r * s.r) return 0;
  const double d = std::hypot(dx, dy) / s.r;
  return d >= 1 ? 0 : smooth(1 - d);
}

}  // namespace

void applyLight(const SceneLight& light, render::Image& image, int left, int top, double scale) {
  const double halfW = kFrameWidth / 2, halfH = kFrameHeight / 2;
  for (int py = 0; py < image.height; ++py) {
    const double y = (top + py + 0.5) / scale;
    for (int px = 0; px < image.width; ++px) {
      std::uint8_t* p =
          &image.pixels[(static_cast<std::size_t>(py) * static_cast<std::size_t>(image.width) +
                         static_cast<std::size_t>(px)) *
                        4];
      if (p[3] == 0) continue;
      const double x = (left + px + 0.5) / scale;
      // Multiplied layer: ambient, pools screened in, vignette.
      double lr = light.ambient.r, lg = light.ambient.g, lb = light.ambient.b;
      for (const LightSpot& s : light.pools) {
        const double f = reach(s, x, y) * s.strength;
        if (f <= 0) continue;
        lr = 1 - (1 - lr) * (1 - s.colour.r * f);
        lg = 1 - (1 - lg) * (1 - s.colour.g * f);
        lb = 1 - (1 - lb) * (1 - s.colour.b * f);
      }
      const double e = std::hypot((x - halfW) / halfW, (y - halfH) / halfH) / std::sqrt(2.0);
      const double v = 1 - light.vignette * smooth((e - kVignetteStart) / (1 - kVignetteStart));
      lr *= v;
      lg *= v;
      lb *= v;
      // Screened glows.
      double gr = 0, gg = 0, gb = 0;
      for (const LightSpot& s : light.glows) {
        const double f = reach(s, x, y);
        const double k = f * f * s.strength;
        if (k <= 0) continue;
        gr = 1 - (1 - gr) * (1 - s.colour.r * k);
        gg = 1 - (1 - gg) * (1 - s.colour.g * k);
        gb = 1 - (1 - gb) * (1 - s.colour.b * k);
      }
      const double a = p[3] / kByte;
      const double in[3] = {p[0] / kByte * lr, p[1] / kByte * lg, p[2] / kByte * lb};
      const double glow[3] = {gr, gg, gb};
      for (std::size_t c = 0; c < 3; ++c) {
        // Screen in premultiplied form: c + g*a - c*g keeps the sprite's coverage.
        const double out = std::clamp(in[c] + glow[c] * a - in[c] * glow[c], 0.0, a);
        p[c] = static_cast<std::uint8_t>(std::lround(out * kByte));
      }
    }
  }
}

}  // namespace pelverine::pack

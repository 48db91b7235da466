// Affine maps and rectangles in stage units.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/renderer.h"

namespace pelverine::render {

namespace {
// Below this the map squashes the plane to a line and has no inverse.
constexpr double kSingularDeterminant = 1e-12;
}  // namespace

// Sends (1, 0) to (cosine, sine), so 90 degrees takes it to (0, 1), give or take rounding.
Affine Affine::rotationDegrees(double degrees) {
  const double radians = degrees * std::numbers::pi / 180.0;
  const double cosine = std::cos(radians);
  const double sine = std::sin(radians);
  return {cosine, sine, -sine, cosine, 0, 0};
}

// The product applies inner first and this map second. Scaling by 2 times a translation by (3, 0)
// therefore has tx = 2 * 3 = 6.
Affine Affine::operator*(const Affine& inner) const {
  return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
          a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
          a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
}

// Inverts the linear part through the determinant, then sends the negated translation through that
// result. A scale of 2 with tx = 10 has det 4 and gives a scale of 0.5 with tx = -5.
std::optional<Affine> Affine::inverse() const {
  const double det = a * d - b * c;
  if (std::abs(det) < kSingularDeterminant) return std::nullopt;
  const double ia = d / det;
  const double ib = -b / det;
  const double ic = -c / det;
  const double id = a / det;
  return Affine{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

void Affine::apply(double x, double y, double& outX, double& outY) const {
  const double nx = a * x + c * y + tx;
  const double ny = b * x + d * y + ty;
  outX = nx;
  outY = ny;
}

// Rectangles that only touch count as apart: 0..10 and 10..20 give left 10 and width 0.
Rect Rect::intersect(const Rect& other) const {
  const double left = std::max(x, other.x);
  const double top = std::max(y, other.y);
  const double right = std::min(x + width, other.x + other.width);
  const double bottom = std::min(y + height, other.y + other.height);
  if (right <= left || bottom <= top) return {left, top, 0, 0};
  return {left, top, right - left, bottom - top};
}

// An empty rectangle is left out, since its corner would otherwise stretch the result.
Rect Rect::unite(const Rect& other) const {
  if (empty()) return other;
  if (other.empty()) return *this;
  const double left = std::min(x, other.x);
  const double top = std::min(y, other.y);
  const double right = std::max(x + width, other.x + other.width);
  const double bottom = std::max(y + height, other.y + other.height);
  return {left, top, right - left, bottom - top};
}

// The result is the upright box around the four mapped corners, so it can be larger than the shape
// itself: a 10 x 10 square turned by 45 degrees gives a box about 14.1 wide.
Rect Rect::transformed(const Affine& map) const {
  const double xs[2] = {x, x + width};
  const double ys[2] = {y, y + height};
  // Starting from the infinities lets the first corner set all four sides.
  double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (double px : xs) {
    for (double py : ys) {
      double mx = 0, my = 0;
      map.apply(px, py, mx, my);
      left = std::min(left, mx);
      right = std::max(right, mx);
      top = std::min(top, my);
      bottom = std::max(bottom, my);
    }
  }
  return {left, top, right - left, bottom - top};
}

}  // namespace pelverine::render

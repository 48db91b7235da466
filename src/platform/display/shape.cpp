// Filled rectangles.
#include "platform/display/shape.h"

namespace pelverine::display {

Shape::Shape(render::Rect rect, render::Color color) : rect_(rect), color_(color) {}

void Shape::setColor(render::Color color) {
  color_ = color;
  markDirty();
}

std::optional<render::Rect> Shape::ownHitRect() const {
  if (hitArea()) return hitArea();
  return rect_;
}

std::optional<render::Rect> Shape::ownBounds() const { return rect_; }

void Shape::drawSelf(DrawContext& context) {
  render::Color color = color_;
  // The context's alpha multiplies the colour's own: 0.5 under a context alpha of 0.5 fills at
  // 0.25.
  color.a *= context.alpha;
  // Nothing to fill when fully transparent; ownHitRect() does not read the colour, so hits are
  // unaffected.
  if (color.a <= 0.0f) return;
  context.renderer.fillRect(rect_, context.transform, color);
}

}  // namespace pelverine::display

#pragma once
// A node that fills a rectangle with a colour.

#include "platform/display/node.h"

namespace pelverine::display {

// A filled rectangle in local units, used for dimming panels and invisible hit
// areas (a fully transparent colour still takes hits while the node's alpha is above 0).
class Shape : public Node {
 public:
  Shape(render::Rect rect, render::Color color);

  const render::Rect& rect() const { return rect_; }
  const render::Color& color() const { return color_; }
  void setColor(render::Color color);

  std::optional<render::Rect> ownHitRect() const override;
  std::optional<render::Rect> ownBounds() const override;
  void drawSelf(DrawContext& context) override;

 private:
  render::Rect rect_;
  render::Color color_;
};

}  // namespace pelverine::display

#pragma once
// A node that shows text laid out in a box.

#include <string>

#include "platform/display/node.h"
#include "platform/render/stage_metrics.h"
#include "platform/text/text_rasterizer.h"

namespace pelverine::display {

// Text in a box whose top-left corner is the node's origin. It is drawn through
// the stage's text rasterizer at the stage's pixels per unit, centred vertically
// in the box, and rasterised again only when text, style or box change. Text is
// not hit by the pointer unless a hit area is set. The renderer that drew the
// field must outlive it (the cached texture is released on destruction).
class TextField : public Node {
 public:
  TextField(std::string text, text::TextStyle style, double boxWidth, double boxHeight);
  ~TextField() override;

  const std::string& text() const { return text_; }
  const text::TextStyle& style() const { return style_; }
  double boxWidth() const { return boxWidth_; }
  double boxHeight() const { return boxHeight_; }
  void setText(std::string text);
  void setStyle(text::TextStyle style);

  std::optional<render::Rect> ownBounds() const override;
  void drawSelf(DrawContext& context) override;

 private:
  void invalidate();
  void releaseTexture();

  std::string text_;
  text::TextStyle style_;
  double boxWidth_;
  double boxHeight_;
  bool stale_ = true;
  render::Renderer* uploadedTo_ = nullptr;
  const render::Renderer* rasterizedFor_ = nullptr;
  render::TextureId texture_ = render::kNoTexture;
  double textWidth_ = 0;
  double textHeight_ = 0;
  int imageWidth_ = 0;
  double rasterPixelsPerUnit_ = 0;
};

// A box for a text in scene pixels of the 1920x1080 art, where the art
// leaves room for it.
struct ArtTextBox {
  double x, y, width, height;
};

// Adds a text field to `parent` over `box`, taking no pointer input, with
// `style` (bold lettering, fitted by the text layout). The screens' and the
// in-level interface's texts are placed this one way.
TextField& addArtText(Node& parent, std::string text, const ArtTextBox& box, text::TextStyle style);

}  // namespace pelverine::display

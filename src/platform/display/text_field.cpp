// Text fields: rasterised on demand, cached as one texture.
#include "platform/display/text_field.h"

#include <memory>

#include "platform/display/stage.h"

namespace pelverine::display {

TextField::TextField(std::string text, text::TextStyle style, double boxWidth, double boxHeight)
    : text_(std::move(text)),
      style_(std::move(style)),
      boxWidth_(boxWidth),
      boxHeight_(boxHeight) {}

TextField::~TextField() { releaseTexture(); }

void TextField::setText(std::string text) {
  // Setting equal text keeps the cached texture and asks for no redraw, so callers may set the
  // same text every frame.
  if (text == text_) return;
  text_ = std::move(text);
  invalidate();
}

void TextField::setStyle(text::TextStyle style) {
  // There is no comparison here as there is for text: setting an equal style also rasterises again
  // on the next draw.
  style_ = std::move(style);
  invalidate();
}

void TextField::invalidate() {
  stale_ = true;
  markDirty();
}

void TextField::releaseTexture() {
  // A texture goes back to the renderer that uploaded it, which need not be the one drawing now.
  if (uploadedTo_ != nullptr && texture_ != render::kNoTexture) uploadedTo_->release(texture_);
  uploadedTo_ = nullptr;
  texture_ = render::kNoTexture;
}

std::optional<render::Rect> TextField::ownBounds() const {
  return render::Rect{0, 0, boxWidth_, boxHeight_};
}

void TextField::drawSelf(DrawContext& context) {
  const double pixelsPerUnit = context.stage.pixelsPerUnit();
  // The renderer is compared through rasterizedFor_ because uploadedTo_ stays null when there was
  // nothing to upload.
  if (stale_ || rasterizedFor_ != &context.renderer || rasterPixelsPerUnit_ != pixelsPerUnit) {
    text::TextRasterizer* rasterizer = context.stage.textRasterizer();
    // Leaves before stale_ is cleared, so the field is tried again on the next draw.
    if (rasterizer == nullptr) return;
    releaseTexture();
    // The state is recorded before the early returns below, so empty text or an empty image is not
    // rasterised again on every draw.
    stale_ = false;
    rasterizedFor_ = &context.renderer;
    rasterPixelsPerUnit_ = pixelsPerUnit;
    if (text_.empty()) return;
    text::RasterizedText raster =
        rasterizer->rasterize(text_, style_, boxWidth_, boxHeight_, pixelsPerUnit);
    if (raster.image.empty()) return;
    texture_ = context.renderer.upload(raster.image);
    uploadedTo_ = &context.renderer;
    textWidth_ = raster.width;
    textHeight_ = raster.height;
    imageWidth_ = raster.image.width;
  }
  if (texture_ == render::kNoTexture) return;

  double left = 0;
  // In a box 200 wide, text 120 wide starts at 40 when centred and at 80 when end-aligned. Text
  // wider than the box gives a negative left and sticks out.
  if (style_.align == text::Align::Center) left = (boxWidth_ - textWidth_) / 2;
  if (style_.align == text::Align::End) left = boxWidth_ - textWidth_;
  const double top = (boxHeight_ - textHeight_) / 2;
  // Maps image pixels back to layout units: text 120 units wide in an image of 240 pixels gives
  // 0.5. The same factor serves both axes.
  const double unitsPerPixel = textWidth_ / static_cast<double>(imageWidth_);
  const render::Affine map = context.transform * render::Affine::translation(left, top) *
                             render::Affine::scaling(unitsPerPixel, unitsPerPixel);
  context.renderer.drawTexture(texture_, map, context.alpha, context.glow);
}

TextField& addArtText(Node& parent, std::string text, const ArtTextBox& box,
                      text::TextStyle style) {
  constexpr double scale = render::kArtPixelsPerUnit;
  auto field = std::make_unique<TextField>(std::move(text), std::move(style), box.width / scale,
                                           box.height / scale);
  field->setPosition(box.x / scale, box.y / scale);
  field->setMouseEnabled(false);
  // The parent owns the field from here on; the reference is for later changes and lasts only as
  // long as the field does.
  return static_cast<TextField&>(parent.addChild(std::move(field)));
}

}  // namespace pelverine::display

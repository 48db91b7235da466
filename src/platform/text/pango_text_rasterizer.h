#pragma once
// Lays out and draws the game's texts with Pango and Cairo, in any of the
// game's languages, shrinking each text until it fits its box.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/text_rasterizer.h"

namespace pelverine::text {

// What a layout looks like once fitted, for checks on translations: how many
// lines it took, which fonts drew it and whether any character had no glyph.
struct TextLayoutReport {
  double fittedSizePx = 0;
  bool fits = false;  // false when even the smallest size overflows the box
  int lineCount = 0;
  int unknownGlyphs = 0;                  // characters drawn as a missing-glyph box
  std::vector<std::string> fontFamilies;  // families used, in order of first use
  std::vector<render::Rect> lines;        // each line's logical box, in box units, top down
  double width = 0;                       // logical size in stage units
  double height = 0;
};

// The text rasterizer of a desktop process. It owns the font map, whose
// fontconfig start-up is slow, so make one per process and keep it. Not
// thread-safe: use it from one thread.
//
// The picture covers the whole box (boxWidth x boxHeight units at
// pixelsPerUnit), lines aligned horizontally as the style asks and the block
// centred vertically, so callers place it at the box's top left and alignment,
// including Start and End for right-to-left languages, is already done.
// RasterizedText::width and height give the picture's extent in stage units:
// the box, or the text's own size on a side that is unbounded (0 or less).
// inspect() reports the text's own laid-out size.
class PangoTextRasterizer final : public TextRasterizer {
 public:
  // Texts never shrink below this size, however little room they have.
  static constexpr double kMinimumSizePx = 8.0;
  // Each fitting step multiplies the size by this.
  static constexpr double kShrinkFactor = 0.92;
  // Pictures larger than this on a side are refused (empty image).
  static constexpr int kMaxPictureSide = 8192;

  PangoTextRasterizer();
  ~PangoTextRasterizer() override;
  PangoTextRasterizer(const PangoTextRasterizer&) = delete;
  PangoTextRasterizer& operator=(const PangoTextRasterizer&) = delete;

  RasterizedText rasterize(std::string_view utf8, const TextStyle& style, double boxWidth,
                           double boxHeight, double pixelsPerUnit) override;

  // Fits `utf8` like rasterize() does and reports on the layout without drawing.
  TextLayoutReport inspect(std::string_view utf8, const TextStyle& style, double boxWidth,
                           double boxHeight, double pixelsPerUnit = 1.0);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pelverine::text

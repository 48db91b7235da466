#pragma once
// Turns a run of text into a picture that fits a box. The display tree's text
// fields ask for one whenever their text or style changes.

#include <string>
#include <string_view>

#include "platform/render/image.h"
#include "platform/render/renderer.h"

namespace pelverine::text {

enum class Align { Start, Center, End };  // Start follows the text's direction

struct TextStyle {
  double sizePx = 28.0;  // font size in stage units, before fitting
  render::Color color{1, 1, 1, 1};
  bool bold = false;
  Align align = Align::Center;
  bool wrap = true;                  // break into lines at the box width
  std::string language = "english";  // one of the game's language keys; picks shaping and fonts
};

struct RasterizedText {
  render::Image image;  // at `pixelsPerUnit` pixels per stage unit
  double width = 0;     // size of the laid-out text in stage units
  double height = 0;
  double fittedSizePx = 0;  // the size used after shrinking to fit the box
};

class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;
  // Lays out `utf8` in a box of boxWidth x boxHeight stage units, shrinking the
  // font until the text fits, and draws it at `pixelsPerUnit` resolution.
  virtual RasterizedText rasterize(std::string_view utf8, const TextStyle& style, double boxWidth,
                                   double boxHeight, double pixelsPerUnit) = 0;
};

}  // namespace pelverine::text

#pragma once
// An RGBA picture in memory, the common currency between decoders, the text
// renderer and the renderers.

#include <cstdint>
#include <vector>

namespace pelverine::render {

// Pixels are 8-bit R, G, B, A in that byte order, premultiplied by alpha,
// rows top to bottom without padding.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
  // How many pixels of the picture as drawn one pixel of this image stands
  // for on each axis: 1, unless it was shrunk to the screen after decoding.
  // Renderers draw it over the picture's full size either way.
  double pixelSpanX = 1.0;
  double pixelSpanY = 1.0;

  bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace pelverine::render

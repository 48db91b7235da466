#pragma once
// An RGBA picture in memory, the common currency between decoders, the text
// renderer and the renderers.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pelverine::render {

// An opaque picture as its decoder holds it: full-size luma and half-size
// blue and red differences (Y'CbCr 4:2:0, in the studio range of standard
// definition video), 1.5 bytes a pixel where RGBA takes 4. A backdrop is
// stored so in its file already, so nothing is lost by keeping it so.
struct Planes {
  std::vector<std::uint8_t> luma;  // width x height
  std::vector<std::uint8_t> blue;  // chromaWidth x chromaHeight
  std::vector<std::uint8_t> red;
  int chromaWidth = 0;   // (width + 1) / 2
  int chromaHeight = 0;  // (height + 1) / 2
  std::size_t bytes() const { return luma.size() + blue.size() + red.size(); }
};

// Pixels are 8-bit R, G, B, A in that byte order, premultiplied by alpha,
// rows top to bottom without padding.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, or none with planes
  std::optional<Planes> planes{};    // an opaque picture kept as planes in place of pixels
  // How many pixels of the picture as drawn one pixel of this image stands
  // for on each axis: 1, unless it was shrunk to the screen after decoding.
  // Renderers draw it over the picture's full size either way.
  double pixelSpanX = 1.0;
  double pixelSpanY = 1.0;

  bool empty() const { return width <= 0 || height <= 0; }
  // What the picture takes in memory, and so as a texture.
  std::size_t bytes() const { return planes ? planes->bytes() : pixels.size(); }
};

}  // namespace pelverine::render

// Conversion between Image and Cairo's ARGB32 surfaces.
#include "platform/render/cairo_image.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pelverine::render {

namespace {
constexpr int kBytesPerPixel = 4;

// Shifts build the word by value, so it suits Cairo's native-endian format on any host. The bytes
// 10, 20, 30, 255 become 0xFF0A141E.
std::uint32_t packArgb(const std::uint8_t* rgba) {
  return (std::uint32_t{rgba[3]} << 24) | (std::uint32_t{rgba[0]} << 16) |
         (std::uint32_t{rgba[1]} << 8) | std::uint32_t{rgba[2]};
}

void unpackArgb(std::uint32_t word, std::uint8_t* rgba) {
  rgba[0] = static_cast<std::uint8_t>(word >> 16);
  rgba[1] = static_cast<std::uint8_t>(word >> 8);
  rgba[2] = static_cast<std::uint8_t>(word);
  rgba[3] = static_cast<std::uint8_t>(word >> 24);
}
}  // namespace

// Copies from image.pixels only, so a picture held as planes must be given pixels first, as
// CairoRenderer::upload does.
CairoSurfacePtr surfaceFromImage(const Image& image) {
  if (image.empty()) return nullptr;
  CairoSurfacePtr surface{
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height)};
  // Cairo reports failure through a surface in an error state, not a null pointer, so the status
  // has to be asked for.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  // Cairo requires a flush before its pixels are touched directly and a mark_dirty after they are
  // changed.
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  // Cairo may pad its rows, while Image rows are packed; the source and target offsets are
  // therefore worked out separately.
  const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface.get()));
  const auto width = static_cast<std::size_t>(image.width);
  for (std::size_t row = 0; row < static_cast<std::size_t>(image.height); ++row) {
    const std::uint8_t* source = image.pixels.data() + row * width * kBytesPerPixel;
    unsigned char* target = data + row * stride;
    for (std::size_t column = 0; column < width; ++column) {
      const std::uint32_t word = packArgb(source + column * kBytesPerPixel);
      std::memcpy(target + column * kBytesPerPixel, &word, sizeof word);
    }
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

Image imageFromSurface(cairo_surface_t* surface) {
  Image image;
  // A null surface, or one that is not an image surface, gives an empty Image.
  if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
    return image;
  }
  // Completes pending drawing so that the bytes read below are current.
  cairo_surface_flush(surface);
  image.width = cairo_image_surface_get_width(surface);
  image.height = cairo_image_surface_get_height(surface);
  const auto width = static_cast<std::size_t>(image.width);
  const auto height = static_cast<std::size_t>(image.height);
  image.pixels.resize(width * height * kBytesPerPixel);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
  const bool hasAlpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
  for (std::size_t row = 0; row < height; ++row) {
    for (std::size_t column = 0; column < width; ++column) {
      std::uint32_t word = 0;
      // The copy through memcpy reads a whole word without treating the byte buffer as an array of
      // integers.
      std::memcpy(&word, data + row * stride + column * kBytesPerPixel, sizeof word);
      // In a format such as RGB24 the top byte is undefined, so it is set to opaque here.
      if (!hasAlpha) word |= 0xff000000u;
      unpackArgb(word, image.pixels.data() + (row * width + column) * kBytesPerPixel);
    }
  }
  return image;
}

}  // namespace pelverine::render

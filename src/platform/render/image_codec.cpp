// WebP decoding through libwebp and PNG coding through Cairo.
#include "platform/render/image_codec.h"

#include <cairo.h>
#include <fmt/format.h>
#include <webp/decode.h>

#include <cstddef>
#include <cstring>

#include "platform/render/cairo_image.h"

namespace pelverine::render {

namespace {
constexpr int kBytesPerPixel = 4;
constexpr unsigned kFullAlpha = 255;

DecodedImage failure(std::string_view sourceName, std::string_view reason) {
  return {{}, fmt::format("{}: {}", sourceName, reason)};
}

void premultiply(std::vector<std::uint8_t>& pixels) {
  for (std::size_t i = 0; i + 3 < pixels.size(); i += kBytesPerPixel) {
    const unsigned alpha = pixels[i + 3];
    if (alpha == kFullAlpha) continue;
    for (std::size_t k = 0; k < 3; ++k) {
      // Rounded division by 255.
      const unsigned product = pixels[i + k] * alpha + 128u;
      pixels[i + k] = static_cast<std::uint8_t>((product + (product >> 8)) >> 8);
    }
  }
}

const char* webpStatusText(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_OK:
      return "ok";
    case VP8_STATUS_OUT_OF_MEMORY:
      return "out of memory";
    case VP8_STATUS_INVALID_PARAM:
      return "invalid parameter";
    case VP8_STATUS_BITSTREAM_ERROR:
      return "damaged WebP data";
    case VP8_STATUS_UNSUPPORTED_FEATURE:
      return "unsupported WebP feature";
    case VP8_STATUS_SUSPENDED:
      return "decoding suspended";
    case VP8_STATUS_USER_ABORT:
      return "decoding aborted";
    case VP8_STATUS_NOT_ENOUGH_DATA:
      return "truncated WebP data";
  }
  return "unknown WebP error";
}

struct PngReader {
  std::span<const std::uint8_t> bytes;
  std::size_t offset = 0;
};

cairo_status_t readPngChunk(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<PngReader*>(closure);
  if (reader->bytes.size() - reader->offset < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader->bytes.data() + reader->offset, length);
  reader->offset += length;
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t writePngChunk(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}
}  // namespace

DecodedImage decodeWebp(std::span<const std::uint8_t> bytes, std::string_view sourceName) {
  if (bytes.empty()) return failure(sourceName, "empty WebP data");
  WebPBitstreamFeatures features;
  const VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &features);
  if (status != VP8_STATUS_OK) return failure(sourceName, webpStatusText(status));
  if (features.has_animation) return failure(sourceName, "animated WebP is not supported");
  if (features.width <= 0 || features.height <= 0 || features.width > kMaxImageSide ||
      features.height > kMaxImageSide) {
    return failure(sourceName,
                   fmt::format("picture is {}x{}, larger than the {}x{} limit", features.width,
                               features.height, kMaxImageSide, kMaxImageSide));
  }
  DecodedImage result;
  result.image.width = features.width;
  result.image.height = features.height;
  const auto stride = static_cast<std::size_t>(features.width) * kBytesPerPixel;
  result.image.pixels.resize(stride * static_cast<std::size_t>(features.height));
  if (WebPDecodeRGBAInto(bytes.data(), bytes.size(), result.image.pixels.data(),
                         result.image.pixels.size(), static_cast<int>(stride)) == nullptr) {
    return failure(sourceName, "damaged WebP data");
  }
  premultiply(result.image.pixels);
  return result;
}

std::vector<std::uint8_t> encodePng(const Image& image) {
  std::vector<std::uint8_t> out;
  CairoSurfacePtr surface = surfaceFromImage(image);
  if (!surface) return out;
  if (cairo_surface_write_to_png_stream(surface.get(), writePngChunk, &out) !=
      CAIRO_STATUS_SUCCESS) {
    out.clear();
  }
  return out;
}

DecodedImage decodePng(std::span<const std::uint8_t> bytes, std::string_view sourceName) {
  PngReader reader{bytes, 0};
  CairoSurfacePtr surface{cairo_image_surface_create_from_png_stream(readPngChunk, &reader)};
  const cairo_status_t status = cairo_surface_status(surface.get());
  if (status != CAIRO_STATUS_SUCCESS) return failure(sourceName, cairo_status_to_string(status));
  const int width = cairo_image_surface_get_width(surface.get());
  const int height = cairo_image_surface_get_height(surface.get());
  if (width > kMaxImageSide || height > kMaxImageSide) {
    return failure(sourceName, "picture is larger than the size limit");
  }
  return {imageFromSurface(surface.get()), {}};
}

}  // namespace pelverine::render

// WebP decoding through libwebp and PNG coding through Cairo.
#include "platform/render/image_codec.h"

#include <cairo.h>
#include <fmt/format.h>
#include <webp/decode.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>

#include "platform/render/cairo_image.h"
#include "platform/render/image_scale.h"

namespace pelverine::render {

namespace {
constexpr int kBytesPerPixel = 4;
constexpr unsigned kFullAlpha = 255;

// The image stays empty and the text holds at least ": ", so ok() is false even for an empty name
// and reason.
DecodedImage failure(std::string_view sourceName, std::string_view reason) {
  return {{}, fmt::format("{}: {}", sourceName, reason)};
}

// Multiplies the three colour bytes of each pixel by its alpha, in place. Running it twice on the
// same buffer would darken translucent pixels.
void premultiply(std::vector<std::uint8_t>& pixels) {
  // Testing i + 3 instead of subtracting from size() keeps the unsigned arithmetic from wrapping
  // on an empty buffer.
  for (std::size_t i = 0; i + 3 < pixels.size(); i += kBytesPerPixel) {
    const unsigned alpha = pixels[i + 3];
    if (alpha == kFullAlpha) continue;
    for (std::size_t k = 0; k < 3; ++k) {
      // Rounded division by 255.
      const unsigned product = pixels[i + k] * alpha + 128u;
      // For colour 200 at alpha 128, product is 25600 + 128 = 25728, and (25728 + 100) >> 8 gives
      // 100; the exact value is 100.39.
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
  // Reached only by a status value that none of the cases lists.
  return "unknown WebP error";
}

// An opaque picture decoded at `scale` of its size (1 or more: its own) by
// the decoder's own scaler, which averages like shrunk() does, as pixels or
// as planes; nullopt if the decoder refuses.
std::optional<Image> decodeOpaque(std::span<const std::uint8_t> bytes,
                                  const WebPBitstreamFeatures& features, double scale,
                                  bool planes) {
  const bool shrink = scale > 0 && scale < 1;
  // The floor of 1 keeps a thin picture from vanishing: 3 pixels at scale 0.1 round to 0 and
  // become 1.
  const int width =
      shrink ? std::max(1, static_cast<int>(std::lround(features.width * scale))) : features.width;
  const int height = shrink ? std::max(1, static_cast<int>(std::lround(features.height * scale)))
                            : features.height;
  WebPDecoderConfig config;
  if (WebPInitDecoderConfig(&config) == 0) return std::nullopt;
  // The decoder scales only when both sides get smaller. A 100x1 picture at 0.5 would be 50x1, so
  // it is left to the caller's full decode, or with planes is decoded at 100x1.
  if (width < features.width && height < features.height) {
    config.options.use_scaling = 1;
    config.options.scaled_width = width;
    config.options.scaled_height = height;
  } else if (!planes) {
    return std::nullopt;  // the plain decode does this as well
  }
  // Taken from the scaling actually switched on, since width and height may hold a reduced size
  // that was not applied.
  const int outWidth = config.options.use_scaling != 0 ? width : features.width;
  const int outHeight = config.options.use_scaling != 0 ? height : features.height;
  Image image;
  image.width = outWidth;
  image.height = outHeight;
  // Source pixels per decoded pixel: 1000 columns decoded to 500 give a span of 2.
  image.pixelSpanX = static_cast<double>(features.width) / outWidth;
  image.pixelSpanY = static_cast<double>(features.height) / outHeight;
  const auto w = static_cast<std::size_t>(outWidth);
  const auto h = static_cast<std::size_t>(outHeight);
  // libwebp writes straight into the vectors sized below, which keep ownership, so there is no
  // decoder buffer to free afterwards.
  config.output.is_external_memory = 1;
  if (planes) {
    Planes& p = image.planes.emplace();
    // Rounded up so that an odd last column or row still has a chroma sample: 5 luma columns need
    // 3.
    p.chromaWidth = (outWidth + 1) / 2;
    p.chromaHeight = (outHeight + 1) / 2;
    const auto chroma =
        static_cast<std::size_t>(p.chromaWidth) * static_cast<std::size_t>(p.chromaHeight);
    p.luma.resize(w * h);
    p.blue.resize(chroma);
    p.red.resize(chroma);
    config.output.colorspace = MODE_YUV;
    WebPYUVABuffer& out = config.output.u.YUVA;
    // The pointers are taken after the resizes, which may move the storage; the vectors must not
    // change size before WebPDecode returns.
    out.y = p.luma.data();
    out.y_stride = outWidth;
    out.y_size = p.luma.size();
    out.u = p.blue.data();
    out.u_stride = p.chromaWidth;
    out.u_size = p.blue.size();
    out.v = p.red.data();
    out.v_stride = p.chromaWidth;
    out.v_size = p.red.size();
  } else {
    image.pixels.resize(w * h * kBytesPerPixel);
    config.output.colorspace = MODE_RGBA;
    config.output.u.RGBA.rgba = image.pixels.data();
    config.output.u.RGBA.stride = outWidth * kBytesPerPixel;
    config.output.u.RGBA.size = image.pixels.size();
  }
  // On failure the partly filled image is dropped, and decodeWebp tries the plain full-size
  // decode, which reports any error.
  if (WebPDecode(bytes.data(), bytes.size(), &config) != VP8_STATUS_OK) return std::nullopt;
  return image;
}

// Clamps before narrowing, because a bare cast would wrap 260 round to 4.
std::uint8_t clampedByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// Read position shared by successive readPngChunk calls. offset never passes bytes.size(), so the
// remaining length can be had by subtraction.
struct PngReader {
  std::span<const std::uint8_t> bytes;
  std::size_t offset = 0;
};

cairo_status_t readPngChunk(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<PngReader*>(closure);
  // Cairo expects the whole length to be filled, so a short remainder is an error and nothing is
  // copied.
  if (reader->bytes.size() - reader->offset < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader->bytes.data() + reader->offset, length);
  reader->offset += length;
  return CAIRO_STATUS_SUCCESS;
}

// Cairo calls this repeatedly with consecutive pieces of the file, and appending them in order
// yields the complete PNG.
cairo_status_t writePngChunk(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}
}  // namespace

DecodedImage decodeWebp(std::span<const std::uint8_t> bytes, std::string_view sourceName,
                        double scale, bool planes) {
  if (bytes.empty()) return failure(sourceName, "empty WebP data");
  WebPBitstreamFeatures features;
  // Reads only the header, so animation and size are judged before any pixel buffer exists.
  const VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &features);
  if (status != VP8_STATUS_OK) return failure(sourceName, webpStatusText(status));
  if (features.has_animation) return failure(sourceName, "animated WebP is not supported");
  if (features.width <= 0 || features.height <= 0 || features.width > kMaxImageSide ||
      features.height > kMaxImageSide) {
    return failure(sourceName,
                   fmt::format("picture is {}x{}, larger than the {}x{} limit", features.width,
                               features.height, kMaxImageSide, kMaxImageSide));
  }
  // Pictures with alpha stay off this path: decodeOpaque does not premultiply, and its planes have
  // no place for alpha. If it returns nullopt, control falls through to the full decode.
  if (!features.has_alpha && (planes || (scale > 0 && scale < 1))) {
    if (auto opaque = decodeOpaque(bytes, features, scale, planes)) return {std::move(*opaque), {}};
  }
  DecodedImage result;
  result.image.width = features.width;
  result.image.height = features.height;
  // The side limit holds this to 4096 * 4 = 16384 bytes, so the later cast to int loses nothing.
  const auto stride = static_cast<std::size_t>(features.width) * kBytesPerPixel;
  result.image.pixels.resize(stride * static_cast<std::size_t>(features.height));
  if (WebPDecodeRGBAInto(bytes.data(), bytes.size(), result.image.pixels.data(),
                         result.image.pixels.size(), static_cast<int>(stride)) == nullptr) {
    return failure(sourceName, "damaged WebP data");
  }
  // libwebp delivers straight alpha here. Premultiplying has to come before the shrink, or the
  // hidden colour of transparent pixels would bleed into the averages.
  premultiply(result.image.pixels);
  if (scale > 0 && scale < 1) result.image = shrunkToScale(std::move(result.image), scale);
  return result;
}

// Converts planes pixel by pixel, with each 2x2 block of luma sharing one chroma sample,
// unsmoothed. Size and pixel spans carry over, so the result covers the same area.
Image withPixels(const Image& image) {
  if (!image.planes) return image;
  // Studio-range Y'CbCr of standard definition to RGB, in fixed point (x 2^16).
  constexpr int kLumaOffset = 16;
  constexpr int kChromaOffset = 128;
  constexpr int kLumaGain = 76309;     // 1.164
  constexpr int kRedFromCr = 104597;   // 1.596
  constexpr int kGreenFromCb = 25675;  // 0.392
  constexpr int kGreenFromCr = 53279;  // 0.813
  constexpr int kBlueFromCb = 132201;  // 2.017
  // Half of 2^16, added before the shift so that results round to nearest instead of down.
  constexpr int kHalf = 1 << 15;
  constexpr int kShift = 16;
  const Planes& p = *image.planes;
  Image rgba;
  rgba.width = image.width;
  rgba.height = image.height;
  rgba.pixelSpanX = image.pixelSpanX;
  rgba.pixelSpanY = image.pixelSpanY;
  const auto w = static_cast<std::size_t>(image.width);
  rgba.pixels.resize(w * static_cast<std::size_t>(image.height) * kBytesPerPixel);
  for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
    for (std::size_t x = 0; x < w; ++x) {
      // With chromaWidth 4, the pixel at x = 5, y = 3 uses sample 1 * 4 + 2 = 6.
      const std::size_t c = (y / 2) * static_cast<std::size_t>(p.chromaWidth) + x / 2;
      // Luma 16 maps to 0. Luma 235 with neutral chroma gives 219 * 76309 = 16711671, which comes
      // out as 255 after rounding and shifting.
      const int luma = (p.luma[y * w + x] - kLumaOffset) * kLumaGain;
      const int cb = p.blue[c] - kChromaOffset;
      const int cr = p.red[c] - kChromaOffset;
      std::uint8_t* out = rgba.pixels.data() + (y * w + x) * kBytesPerPixel;
      // Strong chroma can push a channel below 0 or above 255, so each one is clamped after the
      // shift.
      out[0] = clampedByte((luma + kRedFromCr * cr + kHalf) >> kShift);
      out[1] = clampedByte((luma - kGreenFromCb * cb - kGreenFromCr * cr + kHalf) >> kShift);
      out[2] = clampedByte((luma + kBlueFromCb * cb + kHalf) >> kShift);
      // At full alpha, straight and premultiplied colour are equal, so no premultiply pass is
      // needed.
      out[3] = kFullAlpha;
    }
  }
  return rgba;
}

std::vector<std::uint8_t> encodePng(const Image& image) {
  std::vector<std::uint8_t> out;
  CairoSurfacePtr surface = surfaceFromImage(image);
  if (!surface) return out;
  if (cairo_surface_write_to_png_stream(surface.get(), writePngChunk, &out) !=
      CAIRO_STATUS_SUCCESS) {
    // Discards chunks written before the failure, so callers never get a truncated PNG.
    out.clear();
  }
  return out;
}

DecodedImage decodePng(std::span<const std::uint8_t> bytes, std::string_view sourceName) {
  PngReader reader{bytes, 0};
  CairoSurfacePtr surface{cairo_image_surface_create_from_png_stream(readPngChunk, &reader)};
  // Cairo reports a failed read through the status of the surface it returns, not through a null
  // pointer, so this check comes before the surface is used.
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

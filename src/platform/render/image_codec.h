#pragma once
// Turns encoded picture bytes into an Image and back: WebP for the game's
// sprites, PNG for screenshots.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/image.h"

namespace pelverine::render {

// The largest picture side accepted from a pack; anything larger is refused
// before its pixels are allocated.
inline constexpr int kMaxImageSide = 4096;

// A decoded picture, or the reason it could not be decoded.
struct DecodedImage {
  Image image;
  std::string error;  // empty on success; names the source and the fault

  bool ok() const { return error.empty(); }
};

// Decodes WebP bytes into premultiplied RGBA. `sourceName` (e.g. the path in
// the pack) is quoted in the error. Damaged or oversized input yields an error.
// Below 1, `scale` shrinks the picture (see image_scale.h); an opaque one is
// shrunk while it is decoded, so its full size is never held. With `planes`,
// an opaque picture comes as planes (image.h) in place of pixels.
DecodedImage decodeWebp(std::span<const std::uint8_t> bytes, std::string_view sourceName,
                        double scale = 1.0, bool planes = false);

// The pixels of a picture kept as planes (a copy of any other picture).
Image withPixels(const Image& image);

// Encodes an Image as PNG bytes; empty on failure.
std::vector<std::uint8_t> encodePng(const Image& image);

// Decodes PNG bytes (such as a screenshot) into premultiplied RGBA.
DecodedImage decodePng(std::span<const std::uint8_t> bytes, std::string_view sourceName);

}  // namespace pelverine::render

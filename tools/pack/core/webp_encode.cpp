/*
 * Turns a premultiplied RGBA image into WebP bytes: it converts the colours to straight alpha in a
 * copy, hands that to libwebp and collects the output in memory. Failures that libwebp reports
 * become exceptions.
 */
#include "pack/core/webp_encode.h"

#include <webp/encode.h>

#include <stdexcept>

namespace pelverine::pack {

std::vector<std::uint8_t> encodeWebp(const render::Image& image, bool withAlpha) {
  // WebP takes straight (not premultiplied) colour.
  std::vector<std::uint8_t> straight(image.pixels);
  for (std::size_t i = 0; i + 3 < straight.size(); i += 4) {
    const unsigned a = straight[i + 3];
    // Alpha 0 would divide by zero, and at 255 the colour is already straight.
    if (a == 0 || a == 255) continue;
    for (std::size_t c = 0; c < 3; ++c) {
      // Rounds to the nearest value: colour 64 at alpha 128 gives (16320 + 64) / 128 = 128. The
      // cap holds a colour larger than its alpha at 255.
      straight[i + c] =
          static_cast<std::uint8_t>(std::min(255u, (straight[i + c] * 255u + a / 2) / a));
    }
  }
  WebPConfig config;
  if (!WebPConfigInit(&config)) throw std::runtime_error("libwebp: bad version");
  config.quality = kWebpQuality;
  config.method = 4;
  config.alpha_quality = 100;
  config.exact = 0;
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) throw std::runtime_error("libwebp: bad version");
  picture.use_argb = 1;
  picture.width = image.width;
  picture.height = image.height;
  const bool imported = withAlpha
                            ? WebPPictureImportRGBA(&picture, straight.data(), image.width * 4)
                            : WebPPictureImportRGBX(&picture, straight.data(), image.width * 4);
  if (!imported) {
    WebPPictureFree(&picture);
    throw std::runtime_error("libwebp: cannot take the picture");
  }
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  const int ok = WebPEncode(&config, &picture);
  WebPPictureFree(&picture);
  std::vector<std::uint8_t> bytes(writer.mem, writer.mem + writer.size);
  // Frees the writer's memory only after it has been copied into bytes, and before the check, so
  // that a failed encoding releases it too.
  WebPMemoryWriterClear(&writer);
  if (!ok) throw std::runtime_error("libwebp: encoding failed");
  return bytes;
}

}  // namespace pelverine::pack

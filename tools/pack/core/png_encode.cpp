/*
 * Encodes a picture as an RGBA PNG in memory, trading size for speed. The pixels are first laid
 * out as unfiltered rows with straight alpha, then deflated in one call, and the result is framed
 * as three chunks behind the signature. An empty picture or a zlib failure throws a runtime_error.
 */
#include "pack/core/png_encode.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace pelverine::pack {

namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
constexpr std::uint8_t kBitDepth = 8;
constexpr std::uint8_t kColourTypeRgba = 6;
constexpr std::uint8_t kNoRowFilter = 0;
constexpr std::size_t kBytesPerPixel = 4;
constexpr std::size_t kAlpha = 3;
constexpr unsigned kOpaque = 255;
// The fastest deflate level: it still shrinks flat and transparent areas,
// which is most of a framed picture outside its shape.
constexpr int kCompressionLevel = Z_BEST_SPEED;

// Highest byte first, as PNG requires: 640 is written as 00 00 02 80.
void appendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<char>((value >> shift) & 0xffu));
}

void appendChunk(std::string& out, std::string_view type, std::string_view data) {
  appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // Marked after the length, because a chunk's checksum covers its type and data but not its
  // length. With empty data it still covers the four type bytes.
  const std::size_t start = out.size();
  out.append(type);
  out.append(data);
  const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start);
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), bytes, static_cast<uInt>(out.size() - start));
  appendBigEndian(out, static_cast<std::uint32_t>(crc));
}

// Rows each led by a filter byte, colours divided by alpha.
std::string scanlines(const render::Image& image) {
  const auto width = static_cast<std::size_t>(image.width);
  const auto height = static_cast<std::size_t>(image.height);
  // One filter byte per row plus four per pixel: 2 by 3 pixels take 3 * (1 + 8) = 27 bytes. The
  // zero fill matters, as transparent pixels are skipped below.
  std::string rows(height * (1 + width * kBytesPerPixel), '\0');
  std::size_t at = 0;
  const std::uint8_t* in = image.pixels.data();
  for (std::size_t y = 0; y < height; ++y) {
    rows[at++] = static_cast<char>(kNoRowFilter);
    for (std::size_t x = 0; x < width; ++x, in += kBytesPerPixel) {
      const unsigned alpha = in[kAlpha];
      // Also keeps the division below from dividing by zero.
      if (alpha == 0) {
        at += kBytesPerPixel;  // already zero
        continue;
      }
      for (std::size_t c = 0; c < kAlpha; ++c) {
        // Adding half the alpha rounds to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128
        // = 128. The result fits a byte as long as the colour does not exceed its alpha, as
        // premultiplied colours should not.
        const unsigned value = alpha == kOpaque ? in[c] : (in[c] * kOpaque + alpha / 2) / alpha;
        rows[at++] = static_cast<char>(value);
      }
      rows[at++] = static_cast<char>(alpha);
    }
  }
  return rows;
}

}  // namespace

std::string encodePngFast(const render::Image& image) {
  if (image.empty()) throw std::runtime_error("cannot encode an empty picture");
  const std::string rows = scanlines(image);
  // The worst-case size, so the buffer cannot be too small. compress2 reads packedSize as the
  // capacity and overwrites it with the bytes used, hence the resize afterwards.
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()),
                kCompressionLevel) != Z_OK) {
    throw std::runtime_error("zlib could not compress a picture");
  }
  packed.resize(packedSize);

  std::string header;
  appendBigEndian(header, static_cast<std::uint32_t>(image.width));
  appendBigEndian(header, static_cast<std::uint32_t>(image.height));
  const std::array<char, 5> rest = {static_cast<char>(kBitDepth),
                                    static_cast<char>(kColourTypeRgba), 0, 0,
                                    0};  // deflate, adaptive filtering, not interlaced
  // The length is passed because the array holds zero bytes, at which a C string would end.
  header.append(rest.data(), rest.size());

  std::string out(kSignature);
  appendChunk(out, "IHDR", header);
  appendChunk(out, "IDAT", packed);
  appendChunk(out, "IEND", {});
  return out;
}

}  // namespace pelverine::pack

// Affine maps, picture decoding and the offscreen renderer's pixels.
#include <gtest/gtest.h>
#include <webp/encode.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/cairo_renderer.h"
#include "platform/render/image_codec.h"
#include "platform/render/image_scale.h"
#include "platform/render/renderer.h"

namespace pelverine::render {
namespace {

// A WebP (lossless, so pixels survive exactly) of a width x height picture
// filled with one straight RGBA colour.
std::vector<std::uint8_t> encodeWebp(int width, int height, std::array<std::uint8_t, 4> rgba) {
  std::vector<std::uint8_t> pixels;
  for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
  std::uint8_t* output = nullptr;
  const std::size_t size = WebPEncodeLosslessRGBA(pixels.data(), width, height, width * 4, &output);
  std::vector<std::uint8_t> bytes(output, output + size);
  WebPFree(output);
  return bytes;
}

std::array<int, 4> pixelAt(const Image& image, int x, int y) {
  const auto offset = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                       static_cast<std::size_t>(x)) *
                      4;
  return {image.pixels[offset], image.pixels[offset + 1], image.pixels[offset + 2],
          image.pixels[offset + 3]};
}

void expectNear(const std::array<int, 4>& actual, const std::array<int, 4>& expected,
                int tolerance) {
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
  }
}

TEST(Affine, ComposesInvertsAndBoundsRectangles) {
  const Affine map =
      Affine::translation(100, 50) * Affine::rotationDegrees(90) * Affine::scaling(2, 3);
  double x = 0, y = 0;
  map.apply(1, 1, x, y);  // scaled to (2,3), rotated to (-3,2), moved
  EXPECT_NEAR(x, 97, 1e-9);
  EXPECT_NEAR(y, 52, 1e-9);

  const std::optional<Affine> inverse = map.inverse();
  ASSERT_TRUE(inverse);
  double backX = 0, backY = 0;
  inverse->apply(x, y, backX, backY);
  EXPECT_NEAR(backX, 1, 1e-9);
  EXPECT_NEAR(backY, 1, 1e-9);
  EXPECT_FALSE(Affine::scaling(0, 1).inverse());

  const Rect box = Rect{0, 0, 10, 20}.transformed(map);
  EXPECT_NEAR(box.x, 40, 1e-9);
  EXPECT_NEAR(box.y, 50, 1e-9);
  EXPECT_NEAR(box.width, 60, 1e-9);
  EXPECT_NEAR(box.height, 20, 1e-9);

  const Rect a{0, 0, 10, 10};
  const Rect b{5, 5, 10, 10};
  const Rect both = a.intersect(b);
  EXPECT_DOUBLE_EQ(both.x, 5);
  EXPECT_DOUBLE_EQ(both.width, 5);
  EXPECT_TRUE(a.intersect(Rect{20, 20, 1, 1}).empty());
  const Rect around = a.unite(b);
  EXPECT_DOUBLE_EQ(around.width, 15);
  EXPECT_DOUBLE_EQ(Rect{}.unite(b).x, 5);  // an empty side adds nothing
}

TEST(WebpDecode, PremultipliesPixels) {
  const DecodedImage decoded = decodeWebp(encodeWebp(3, 2, {200, 100, 50, 128}), "tile.webp");
  ASSERT_TRUE(decoded.ok()) << decoded.error;
  EXPECT_EQ(decoded.image.width, 3);
  EXPECT_EQ(decoded.image.height, 2);
  expectNear(pixelAt(decoded.image, 2, 1), {100, 50, 25, 128}, 1);
}

// Shrunk while decoding (opaque) or after it (with alpha), the picture keeps
// its colours and says how much of the original each pixel stands for.
TEST(WebpDecode, ShrinksToAScale) {
  struct Case {
    std::array<std::uint8_t, 4> rgba;
    std::array<int, 4> premultiplied;
  };
  for (const Case& c : {Case{{200, 100, 50, 255}, {200, 100, 50, 255}},
                        Case{{200, 100, 50, 128}, {100, 50, 25, 128}}}) {
    const DecodedImage decoded = decodeWebp(encodeWebp(30, 12, c.rgba), "tile.webp", 2.0 / 3.0);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(decoded.image.width, 20);
    EXPECT_EQ(decoded.image.height, 8);
    EXPECT_DOUBLE_EQ(decoded.image.pixelSpanX, 1.5);
    expectNear(pixelAt(decoded.image, 10, 4), c.premultiplied, 2);
  }
}

TEST(WebpDecode, RefusesDamagedAndOversizedInput) {
  const std::vector<std::uint8_t> good = encodeWebp(16, 16, {10, 20, 30, 255});
  std::vector<std::uint8_t> truncated(good.begin(), good.begin() + std::ssize(good) / 2);
  std::vector<std::uint8_t> scrambled = good;
  for (std::size_t i = 20; i < scrambled.size(); ++i) scrambled[i] ^= 0x5a;
  const std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 12);
  const std::vector<std::uint8_t> text{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const std::vector<Case> cases{{"empty", {}},
                                {"text", text},
                                {"header only", headerOnly},
                                {"truncated", truncated},
                                {"scrambled", scrambled},
                                {"too wide", encodeWebp(kMaxImageSide + 1, 1, {0, 0, 0, 255})},
                                {"too tall", encodeWebp(1, kMaxImageSide + 1, {0, 0, 0, 255})}};
  for (const Case& c : cases) {
    const DecodedImage decoded = decodeWebp(c.bytes, "room/door.webp");
    EXPECT_FALSE(decoded.ok()) << c.what;
    EXPECT_TRUE(decoded.image.pixels.empty()) << c.what;
    EXPECT_NE(decoded.error.find("room/door.webp"), std::string::npos) << c.what;
  }
  EXPECT_TRUE(decodeWebp(encodeWebp(kMaxImageSide, 1, {0, 0, 0, 255}), "edge").ok());
}

TEST(PngCoding, RoundTripsPremultipliedPixels) {
  Image image{2, 1, {255, 0, 0, 255, 0, 64, 0, 128}};
  const DecodedImage back = decodePng(encodePng(image), "shot.png");
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_EQ(back.image.pixels, image.pixels);
  EXPECT_FALSE(decodePng(std::vector<std::uint8_t>{1, 2, 3}, "shot.png").ok());
}

// A 4x2 texture: left half opaque red, right half opaque blue.
Image redBlue() {
  Image image{4, 2, {}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool left = x < 2;
      image.pixels.insert(image.pixels.end(),
                          {std::uint8_t(left ? 255 : 0), 0, std::uint8_t(left ? 0 : 255), 255});
    }
  }
  return image;
}

TEST(CairoRenderer, DrawsTextureAtAffineAndAlpha) {
  CairoRenderer renderer;
  const TextureId texture = renderer.upload(redBlue());
  ASSERT_NE(texture, kNoTexture);
  renderer.beginFrame({0, 0, 0, 1});
  // Scaled 20x: 80x40 units, then turned a quarter clockwise about the origin
  // and moved so it covers x 100..140, y 200..280.
  const Affine map =
      Affine::translation(140, 200) * Affine::rotationDegrees(90) * Affine::scaling(20, 20);
  renderer.drawTexture(texture, map, 0.5f, std::nullopt);
  renderer.fillRect({0, 0, 10, 10}, Affine::translation(600, 300), {0, 1, 0, 1});
  renderer.endFrame();
  const Image frame = renderer.snapshot();
  ASSERT_EQ(frame.width, 1280);
  // The texture's left (red) half now runs down the top, its blue half below.
  expectNear(pixelAt(frame, 120, 220), {128, 0, 0, 255}, 2);
  expectNear(pixelAt(frame, 120, 260), {0, 0, 128, 255}, 2);
  expectNear(pixelAt(frame, 90, 220), {0, 0, 0, 255}, 0);
  expectNear(pixelAt(frame, 150, 220), {0, 0, 0, 255}, 0);
  expectNear(pixelAt(frame, 605, 305), {0, 255, 0, 255}, 0);
  EXPECT_EQ(renderer.framesDrawn(), 1);
}

// A picture shrunk to the screen averages premultiplied pixels by the area
// each new pixel covers, and is drawn over the same area as the original.
TEST(ImageScale, ShrinksByAreaAndDrawsOverTheSameArea) {
  // Three columns: opaque red, transparent, opaque red; shrunk to two, each
  // new pixel takes one and a half old ones.
  Image stripes{3, 1, {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255}};
  const Image two = shrunk(stripes, 2, 1);
  ASSERT_EQ(two.width, 2);
  EXPECT_DOUBLE_EQ(two.pixelSpanX, 1.5);
  EXPECT_DOUBLE_EQ(two.pixelSpanY, 1.0);
  // Two thirds red and opaque, one third clear: no dark fringe, just less cover.
  expectNear(pixelAt(two, 0, 0), {170, 0, 0, 170}, 1);
  expectNear(pixelAt(two, 1, 0), {170, 0, 0, 170}, 1);
  EXPECT_EQ(shrunk(stripes, 4, 1).width, 3);  // never enlarged
  EXPECT_EQ(shrunkToScale(stripes, 1.0).width, 3);

  CairoRenderer renderer;
  Image square{30, 30, std::vector<std::uint8_t>(std::size_t{30} * 30 * 4, 255)};
  const TextureId small = renderer.upload(shrunkToScale(square, 2.0 / 3.0));
  renderer.beginFrame({0, 0, 0, 1});
  renderer.drawTexture(small, Affine::translation(100, 100), 1.0f, std::nullopt);
  renderer.endFrame();
  const Image frame = renderer.snapshot();
  // Still 30 units wide although the texture holds 20 pixels.
  expectNear(pixelAt(frame, 128, 128), {255, 255, 255, 255}, 0);
  expectNear(pixelAt(frame, 131, 115), {0, 0, 0, 255}, 0);
}

TEST(CairoRenderer, ClipsAndGlows) {
  CairoRenderer renderer;
  Image white{8, 8, std::vector<std::uint8_t>(std::size_t{8} * 8 * 4, 255)};
  const TextureId texture = renderer.upload(white);
  renderer.beginFrame({0, 0, 0, 1});
  renderer.setClip(Rect{0, 0, 100, 720});
  renderer.fillRect({0, 0, 200, 10}, Affine{}, {1, 1, 1, 1});
  renderer.setClip(std::nullopt);
  renderer.drawTexture(texture, Affine::translation(400, 400) * Affine::scaling(5, 5), 1.0f,
                       Glow{{1, 0, 0, 1}, 12, 1});
  renderer.endFrame();
  const Image frame = renderer.snapshot();
  expectNear(pixelAt(frame, 50, 5), {255, 255, 255, 255}, 0);
  expectNear(pixelAt(frame, 150, 5), {0, 0, 0, 255}, 0);
  // Just outside the picture the halo is red; beyond its reach (a few
  // silhouette pixels of 4 texels at 5 units each) nothing is drawn.
  const std::array<int, 4> halo = pixelAt(frame, 400 + 40 + 4, 420);
  EXPECT_GT(halo[0], 40);
  EXPECT_EQ(halo[1], 0);
  expectNear(pixelAt(frame, 400 + 40 + 100, 420), {0, 0, 0, 255}, 0);
  expectNear(pixelAt(frame, 420, 420), {255, 255, 255, 255}, 0);
}

TEST(CairoRenderer, ANodeScaledToNothingLeavesTheRestOfTheFrameDrawn) {
  CairoRenderer renderer;
  const TextureId texture = renderer.upload(redBlue());
  renderer.beginFrame({0, 0, 0, 1});
  renderer.drawTexture(texture, Affine::scaling(0, 20), 1, std::nullopt);
  renderer.fillRect({0, 0, 10, 10}, Affine::scaling(5, 0), {1, 1, 1, 1});
  renderer.fillRect({0, 0, 10, 10}, Affine::translation(600, 300), {0, 1, 0, 1});
  renderer.endFrame();
  expectNear(pixelAt(renderer.snapshot(), 605, 305), {0, 255, 0, 255}, 0);
}

TEST(CairoRenderer, ReleasedAndUnknownTexturesDrawNothing) {
  CairoRenderer renderer;
  const TextureId texture = renderer.upload(redBlue());
  renderer.release(texture);
  EXPECT_EQ(renderer.textureCount(), 0u);
  EXPECT_EQ(renderer.upload(Image{}), kNoTexture);
  renderer.beginFrame({0, 0, 0, 1});
  renderer.drawTexture(texture, Affine::scaling(100, 100), 1, std::nullopt);
  renderer.endFrame();
  expectNear(pixelAt(renderer.snapshot(), 50, 50), {0, 0, 0, 255}, 0);
}

}  // namespace
}  // namespace pelverine::render

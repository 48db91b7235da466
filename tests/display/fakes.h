/*
 * Replaces the renderer, texture source and text rasterizer with versions that draw nothing and
 * keep what they were asked in public members for tests to read. The renderer's list of calls
 * covers one frame, while its uploads and releases add up over its lifetime. Texture ids come from
 * a table that the test fills, and the rasterizer returns blank pictures whose size follows from
 * the text box and the resolution.
 */
#pragma once
// Test doubles for the services the display tree draws through.

#include <map>
#include <string>
#include <vector>

#include "platform/display/texture_source.h"
#include "platform/render/renderer.h"
#include "platform/text/text_rasterizer.h"

namespace pelverine::display::testing {

// Records every drawing call in order.
class RecordingRenderer : public render::Renderer {
 public:
  // The calls below fill this by position, so the order of the members matters. Members that a
  // kind of call has no use for get neutral values, such as kNoTexture for a rectangle.
  struct Call {
    std::string what;  // "texture", "rect", "clip", "unclip"
    render::TextureId texture = render::kNoTexture;
    render::Affine map;
    float alpha = 1;
    std::optional<render::Glow> glow;
    std::optional<render::Rect> clip;
    render::Color color;
  };

  render::TextureId upload(const render::Image& /*image*/) override {
    ++uploads;
    return nextTexture++;
  }
  void release(render::TextureId texture) override { released.push_back(texture); }
  double pixelsPerUnit() const override { return 1.5; }
  // Clearing here and not in endFrame() keeps the finished frame's calls readable until the next
  // one begins.
  void beginFrame(render::Color /*background*/) override { calls.clear(); }
  void setClip(const std::optional<render::Rect>& clip) override {
    calls.push_back({clip ? "clip" : "unclip", render::kNoTexture, {}, 1, {}, clip, {}});
  }
  void drawTexture(render::TextureId texture, const render::Affine& map, float alpha,
                   const std::optional<render::Glow>& glow) override {
    calls.push_back({"texture", texture, map, alpha, glow, {}, {}});
  }
  void fillRect(const render::Rect& /*rect*/, const render::Affine& map,
                render::Color color) override {
    // The rectangle itself is not kept, only its map and colour; alpha repeats the colour's own
    // alpha.
    calls.push_back({"rect", render::kNoTexture, map, color.a, {}, {}, color});
  }
  void endFrame() override {}

  std::vector<Call> calls;
  std::vector<render::TextureId> released;
  int uploads = 0;
  render::TextureId nextTexture = 1000;
};

// Hands out a fixed texture id per sprite name.
class FakeTextures : public TextureSource {
 public:
  render::TextureId texture(std::string_view spriteName) override {
    const auto it = ids.find(std::string(spriteName));
    // A name that is not in the table gives kNoTexture, the same value the renderer records for
    // calls without a picture.
    return it == ids.end() ? render::kNoTexture : it->second;
  }
  void prepare(const std::vector<std::string_view>& spriteNames) override {
    prepared.assign(spriteNames.begin(), spriteNames.end());
  }
  std::map<std::string, render::TextureId> ids;
  std::vector<std::string> prepared;  // the names of the last frame's prepare
};

// Produces a picture the size of the text's box at the requested resolution.
class FakeRasterizer : public text::TextRasterizer {
 public:
  text::RasterizedText rasterize(std::string_view utf8, const text::TextStyle& style,
                                 double boxWidth, double boxHeight, double pixelsPerUnit) override {
    ++calls;
    lastText = std::string(utf8);
    text::RasterizedText out;
    // The picture is half the box each way. A box of 100 by 40 at 1.5 pixels per unit gives 50 by
    // 20 units, so 75 by 30 pixels and, at 4 bytes each, 9000 zero bytes.
    out.width = boxWidth / 2;
    out.height = boxHeight / 2;
    out.image.width = static_cast<int>(out.width * pixelsPerUnit);
    out.image.height = static_cast<int>(out.height * pixelsPerUnit);
    out.image.pixels.assign(
        static_cast<std::size_t>(out.image.width) * static_cast<std::size_t>(out.image.height) * 4,
        0);
    out.fittedSizePx = style.sizePx;
    return out;
  }
  int calls = 0;
  std::string lastText;
};

}  // namespace pelverine::display::testing

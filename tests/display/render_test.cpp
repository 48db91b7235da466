/*
 * Renders small stages into a recording renderer and checks the calls that come out: their order,
 * alpha, glow, clips and pixel mapping, and how often text is rasterised and uploaded. The stage
 * is given its texture source or text rasterizer before the first render. Textures made for text
 * belong to the field that shows them and go back to the renderer when the text changes or the
 * field is freed.
 */
#include <gtest/gtest.h>

#include "fakes.h"
#include "platform/display/shape.h"
#include "platform/display/sprite.h"
#include "platform/display/stage.h"
#include "platform/display/text_field.h"

namespace pelverine::display {
namespace {

using testing::FakeRasterizer;
using testing::FakeTextures;
using testing::RecordingRenderer;

TEST(RenderTest, DrawsInTreeOrderWithAlphaGlowAndMaskClips) {
  // The scale of 2 means two texture pixels for each stage unit, which the mapping checks below
  // rely on.
  Stage stage(2.0);
  FakeTextures textures;
  textures.ids = {{"a", 1}, {"b", 2}, {"c", 3}};
  stage.setTextureSource(&textures);

  Node& group = stage.addChild(std::make_unique<Node>("group"));
  group.setAlpha(0.5);
  group.setGlow(render::Glow{});
  auto& a = static_cast<Sprite&>(
      group.addChild(std::make_unique<Sprite>("a", SpriteInfo{"a.webp", -10, -20, 20, 40, {}})));
  a.setPosition(100, 100);
  a.setAlpha(0.5);
  group.addChild(std::make_unique<Sprite>("missing", SpriteInfo{}));  // no texture: skipped
  Node& hidden = stage.addChild(std::make_unique<Sprite>("b", SpriteInfo{}));
  hidden.setVisible(false);
  Node& masked = stage.addChild(std::make_unique<Sprite>("c", SpriteInfo{"", 0, 0, 50, 50, {}}));
  // The mask is an ordinary child added after the node it masks, yet its clip has to come out
  // before that node's picture.
  Node& window = stage.addChild(
      std::make_unique<Shape>(render::Rect{0, 0, 10, 10}, render::Color{1, 0, 0, 1}));
  window.setPosition(5, 5);
  masked.setMask(&window);
  stage.addChild(std::make_unique<Shape>(render::Rect{0, 0, 4, 4}, render::Color{0, 0, 1, 0.5f}));

  RecordingRenderer renderer;
  stage.render(renderer);
  EXPECT_FALSE(stage.needsRedraw());
  // The frame's pictures are announced first, the hidden one left out.
  EXPECT_EQ(textures.prepared, (std::vector<std::string>{"a", "missing", "c"}));
  const auto& calls = renderer.calls;
  ASSERT_EQ(calls.size(), 5u);

  EXPECT_EQ(calls[0].what, "texture");
  EXPECT_EQ(calls[0].texture, 1u);
  // The group's 0.5 times the sprite's 0.5 is 0.25.
  EXPECT_FLOAT_EQ(calls[0].alpha, 0.25f) << "alpha multiplies down the tree";
  EXPECT_TRUE(calls[0].glow.has_value()) << "glow reaches the group's pictures";
  // 2 pixels per unit: pixel (0,0) lands on the picture's corner, pixel (2,0) one unit right.
  double x = 0, y = 0;
  calls[0].map.apply(0, 0, x, y);
  // The sprite stands at (100,100) and its picture starts at (-10,-20) from there, so the corner
  // is (90,80).
  EXPECT_DOUBLE_EQ(x, 90);
  EXPECT_DOUBLE_EQ(y, 80);
  calls[0].map.apply(2, 0, x, y);
  EXPECT_DOUBLE_EQ(x, 91);

  EXPECT_EQ(calls[1].what, "clip");
  // The clip is in stage units: the window's position of 5 and width of 10 arrive without the
  // factor of 2.
  EXPECT_DOUBLE_EQ(calls[1].clip->x, 5);
  EXPECT_DOUBLE_EQ(calls[1].clip->width, 10);
  EXPECT_EQ(calls[2].texture, 3u);
  EXPECT_FALSE(calls[2].glow.has_value());
  EXPECT_EQ(calls[3].what, "unclip") << "the mask itself is not drawn";
  EXPECT_EQ(calls[4].what, "rect");
  EXPECT_FLOAT_EQ(calls[4].color.b, 1.0f);
  // The node's own alpha is still 1, so this half comes from the alpha of the shape's colour.
  EXPECT_FLOAT_EQ(calls[4].alpha, 0.5f);
}

TEST(RenderTest, TextIsRasterisedOnlyWhenItChangesAndCentredInItsBox) {
  Stage stage;
  FakeRasterizer rasterizer;
  stage.setTextRasterizer(&rasterizer);
  RecordingRenderer renderer;
  {
    auto& field = static_cast<TextField&>(
        stage.addChild(std::make_unique<TextField>("Hello", text::TextStyle{}, 200, 40)));
    field.setPosition(100, 100);
    stage.render(renderer);
    stage.render(renderer);
    field.setPosition(120, 100);
    stage.render(renderer);
    // Three frames with a move in between cost one rasterising and one upload, because a move
    // changes only the mapping.
    EXPECT_EQ(rasterizer.calls, 1);
    EXPECT_EQ(renderer.uploads, 1);

    // The fake lays text out at half the box: 100x20, centred in 200x40.
    ASSERT_EQ(renderer.calls.size(), 1u);
    // After three frames the recorder holds one call, the last frame's, so this mapping already
    // has the moved x of 120.
    double x = 0, y = 0;
    renderer.calls[0].map.apply(0, 0, x, y);
    // The spare room is split evenly: (200-100)/2 is 50 across and (40-20)/2 is 10 down.
    EXPECT_DOUBLE_EQ(x, 120 + 50);
    EXPECT_DOUBLE_EQ(y, 100 + 10);

    field.setText("Hello");
    stage.render(renderer);
    EXPECT_EQ(rasterizer.calls, 1) << "same text";
    field.setText("Bye");
    stage.render(renderer);
    EXPECT_EQ(rasterizer.calls, 2);
    EXPECT_EQ(rasterizer.lastText, "Bye");
    EXPECT_EQ(renderer.released.size(), 1u) << "the old texture is given back";
    // The renderer is declared after the stage and so is destroyed before it; the field gives its
    // texture back while both still live. The reference is dead once the garbage is collected.
    field.destroy();
    stage.collectGarbage();
  }
  EXPECT_EQ(renderer.released.size(), 2u);
}

}  // namespace
}  // namespace pelverine::display

// The window host under a real (usually virtual) X display: drawing, input,
// the hand cursor and the quit path.
#include <gtest/gtest.h>

#include <algorithm>

#include <csignal>
#include <string>
#include <vector>

#include "platform/display/shape.h"
#include "platform/render/cairo_renderer.h"
#include "platform/render/image_codec.h"
#include "platform/sdl/sdl_host.h"

namespace pelverine::sdl {
namespace {

constexpr std::int64_t kTurnWaitMs = 50;
// Turns allowed for the window system to stop exposing a new window.
constexpr int kSettleTurns = 20;
constexpr int kMaxTurns = 40;

class SdlHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SdlHostOptions options;
    options.openAudio = false;
    options.softwareOnly = softwareOnly_;
    std::string error;
    host_ = SdlHost::create(std::move(options), error);
    if (!host_) GTEST_SKIP() << "no display: " << error;
  }

  // Quits the host by SIGTERM or by closing its window and checks that the
  // game is told to save first, then of the quit, once.
  void expectSaveThenQuit(bool bySignal);

  // Runs turns until `done` or the turn limit.
  template <typename Done>
  void turnUntil(Done done) {
    for (int i = 0; i < kMaxTurns && !done(); ++i) host_->turn(kTurnWaitMs);
  }

  void pushMouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.windowID = SDL_GetWindowID(host_->window());
      event.motion.x = x;
      event.motion.y = y;
    } else {
      event.button.windowID = SDL_GetWindowID(host_->window());
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.x = x;
      event.button.y = y;
    }
    SDL_PushEvent(&event);
  }

  // Draws one scene in the window and offscreen and expects the same frame.
  void expectTheOffscreenFrame();

  std::unique_ptr<SdlHost> host_;
  bool softwareOnly_ = false;
};

// SDL's own software renderer, which the game draws with where no graphics
// device exists.
class SoftwareSdlHostTest : public SdlHostTest {
 protected:
  void SetUp() override {
    softwareOnly_ = true;
    SdlHostTest::SetUp();
  }
};

TEST_F(SdlHostTest, DrawsTheStageAndReadsItBack) {
  host_->stage().setBackground({0, 0, 1, 1});
  host_->stage().addChild(std::make_unique<display::Shape>(render::Rect{100, 100, 200, 100},
                                                           render::Color{1, 0, 0, 1}));
  SdlRenderer& renderer = host_->renderer();
  renderer.beginFrame({0, 0, 1, 1});
  host_->stage().drawTree(renderer);
  const render::Image frame = renderer.readPixels();
  renderer.endFrame();
  ASSERT_FALSE(frame.empty());
  // The 1280x720 stage fills the 1280x720 window one to one.
  auto pixel = [&](int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                            static_cast<std::size_t>(x)) *
                           4;
    return std::vector<int>{frame.pixels[at], frame.pixels[at + 1], frame.pixels[at + 2]};
  };
  EXPECT_EQ(frame.width, 1280);
  EXPECT_EQ(pixel(150, 150), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(pixel(50, 50), (std::vector<int>{0, 0, 255}));

  // The loop draws the dirty stage and then rests. The window system may
  // still expose the new window a few times (each exposure is a real reason
  // to redraw), so let those settle before counting.
  turnUntil([&] { return host_->loop().framesDrawn() > 0; });
  int drawn = host_->loop().framesDrawn();
  for (int settle = 0; settle < kSettleTurns; ++settle) {
    host_->turn(kTurnWaitMs);
    if (host_->loop().framesDrawn() == drawn) break;
    drawn = host_->loop().framesDrawn();
  }
  for (int i = 0; i < 3; ++i) host_->turn(kTurnWaitMs);
  EXPECT_EQ(host_->loop().framesDrawn(), drawn);
}

// An opaque picture kept as its decoder's planes draws the colours its pixels
// would, in the window and offscreen, over the same area.
TEST_F(SdlHostTest, PlanarPicturesDrawTheirColours) {
  SdlRenderer& renderer = host_->renderer();
  if (!renderer.takesPlanes()) GTEST_SKIP() << "this renderer takes no planar textures";
  render::Image planar;
  planar.width = 40;
  planar.height = 20;
  // A warm brown, as Y'CbCr in the standard-definition studio range.
  render::Planes& planes = planar.planes.emplace();
  planes.chromaWidth = 20;
  planes.chromaHeight = 10;
  planes.luma.assign(800, 123);
  planes.blue.assign(200, 91);
  planes.red.assign(200, 175);
  const render::Image pixels = render::withPixels(planar);
  const std::uint8_t* expected = pixels.pixels.data();
  EXPECT_NEAR(expected[0], 200, 3);
  EXPECT_NEAR(expected[1], 100, 3);
  EXPECT_NEAR(expected[2], 50, 3);

  const render::TextureId texture = renderer.upload(planar);
  ASSERT_NE(texture, render::kNoTexture);
  renderer.beginFrame({0, 0, 0, 1});
  renderer.drawTexture(texture, render::Affine::translation(100, 100), 1.0f, std::nullopt);
  const render::Image frame = renderer.readPixels();
  renderer.endFrame();
  auto at = [&](int x, int y) {
    return frame.pixels.data() +
           (static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 4;
  };
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(at(120, 110)[c], expected[c], 3) << "channel " << c;
  EXPECT_EQ(at(145, 110)[0], 0);  // 40 wide, no more
}

TEST_F(SdlHostTest, ClicksReachNodesAndTheHandFollowsThePointer) {
  auto& button = host_->stage().addChild(
      std::make_unique<display::Shape>(render::Rect{0, 0, 100, 100}, render::Color{0, 1, 0, 1}));
  button.setPosition(640, 360);
  button.setHandCursor(true);
  int clicks = 0;
  button.on(display::EventType::Click, "count", [&](display::Event&) { ++clicks; });

  pushMouse(SDL_MOUSEMOTION, 680, 400);
  turnUntil([&] { return host_->handCursorShown(); });
  EXPECT_TRUE(host_->handCursorShown());
  pushMouse(SDL_MOUSEBUTTONDOWN, 680, 400);
  pushMouse(SDL_MOUSEBUTTONUP, 680, 400);
  turnUntil([&] { return clicks > 0; });
  EXPECT_EQ(clicks, 1);

  pushMouse(SDL_MOUSEMOTION, 10, 10);
  turnUntil([&] { return !host_->handCursorShown(); });
  EXPECT_FALSE(host_->handCursorShown());

  // A finger reports fractions of the window; a tap on the button is a click.
  for (const Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
    SDL_Event finger{};
    finger.type = type;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 700.0f / 1280.0f;
    finger.tfinger.y = 400.0f / 720.0f;
    SDL_PushEvent(&finger);
  }
  turnUntil([&] { return clicks > 1; });
  EXPECT_EQ(clicks, 2);
}

// Both renderers are meant to show the same frame: draw one scene with a
// full-window backdrop, a rotated, faded, glowing texture, a clip and a fill
// in each and compare.
void SdlHostTest::expectTheOffscreenFrame() {
  render::Image picture{32, 32, {}};
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const bool inside = (x - 16) * (x - 16) + (y - 16) * (y - 16) < 14 * 14;
      const auto a = static_cast<std::uint8_t>(inside ? 255 : 0);
      const auto r = static_cast<std::uint8_t>(inside ? x * 8 : 0);
      picture.pixels.insert(picture.pixels.end(), {r, static_cast<std::uint8_t>(a / 2), 0, a});
    }
  }
  // A backdrop as large as the window, the size that SDL's software renderer
  // cannot draw as one pair of triangles.
  render::Image backdrop{1280, 720, {}};
  for (int y = 0; y < 720; ++y) {
    for (int x = 0; x < 1280; ++x) {
      backdrop.pixels.insert(backdrop.pixels.end(), {static_cast<std::uint8_t>(x / 10), 20,
                                                     static_cast<std::uint8_t>(y / 6), 255});
    }
  }
  auto drawScene = [&](render::Renderer& renderer) {
    const render::TextureId texture = renderer.upload(picture);
    const render::TextureId back = renderer.upload(backdrop);
    renderer.beginFrame({0.1f, 0.1f, 0.2f, 1});
    renderer.drawTexture(back, render::Affine{}, 1, std::nullopt);
    renderer.fillRect({0, 0, 400, 300}, render::Affine::translation(100, 100), {1, 1, 1, 0.5f});
    renderer.setClip(render::Rect{0, 0, 900, 720});
    renderer.drawTexture(texture,
                         render::Affine::translation(700, 300) *
                             render::Affine::rotationDegrees(30) * render::Affine::scaling(8, 8),
                         0.75f, render::Glow{});
    renderer.setClip(std::nullopt);
  };
  SdlRenderer& window = host_->renderer();
  drawScene(window);
  const render::Image shown = window.readPixels();
  window.endFrame();
  render::CairoRenderer offscreen;
  drawScene(offscreen);
  offscreen.endFrame();
  const render::Image expected = offscreen.snapshot();
  ASSERT_EQ(shown.width, expected.width);
  ASSERT_EQ(shown.height, expected.height);

  // Edges are antialiased differently, so compare on average and count
  // pixels that differ a lot.
  double total = 0;
  std::size_t farOff = 0;
  for (std::size_t i = 0; i < shown.pixels.size(); i += 4) {
    for (std::size_t k = 0; k < 3; ++k) {
      const int difference = std::abs(shown.pixels[i + k] - expected.pixels[i + k]);
      total += difference;
      if (difference > 24) ++farOff;
    }
  }
  const std::size_t colourValues = shown.pixels.size() / 4 * 3;  // alpha is not compared
  const double meanDifference = total / static_cast<double>(colourValues);
  EXPECT_LT(meanDifference, 1.0);
  EXPECT_EQ(farOff, 0u);
}

TEST_F(SdlHostTest, WindowAndOffscreenRenderersDrawTheSameFrame) { expectTheOffscreenFrame(); }
TEST_F(SoftwareSdlHostTest, WindowAndOffscreenRenderersDrawTheSameFrame) {
  expectTheOffscreenFrame();
}

// Quitting is final, so each way of quitting has a test, and so a host, of its own.
// The host is not opened a second time in one process: reopening the display
// right after closing it fails now and then on a busy X server.
void SdlHostTest::expectSaveThenQuit(bool bySignal) {
  std::vector<std::string> calls;
  host_->loop().setLifecycle(
      {{}, [&] { calls.emplace_back("deactivate"); }, {}, [&] { calls.emplace_back("quit"); }});
  if (bySignal) {
    std::raise(SIGTERM);
  } else {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(host_->window());
    SDL_PushEvent(&close);
  }
  turnUntil([&] { return host_->loop().quitting(); });
  EXPECT_TRUE(host_->loop().quitting()) << (bySignal ? "SIGTERM" : "close");
  // Focus changes of the new window may add deactivations before the end;
  // what matters is that the game saves, then hears of the quit, once.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
            (std::vector<std::string>{"deactivate", "quit"}));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "quit"), 1);
  EXPECT_FALSE(host_->turn(kTurnWaitMs));
}

TEST_F(SdlHostTest, SigtermSavesThenQuits) { expectSaveThenQuit(true); }

TEST_F(SdlHostTest, WindowCloseSavesThenQuits) { expectSaveThenQuit(false); }

}  // namespace
}  // namespace pelverine::sdl

#pragma once
// Runs the game without a window: time moves only when advance() is called,
// frames are drawn offscreen on request, and a scripted pointer talks to the
// stage directly. Tests and the playtest tools drive the game through it.

#include <cstdint>
#include <memory>

#include "platform/display/stage.h"
#include "platform/display/tweener.h"
#include "platform/http/http_client.h"
#include "platform/render/cairo_renderer.h"
#include "platform/runtime/main_loop.h"
#include "platform/runtime/texture_cache.h"
#include "platform/sound/silent_audio.h"
#include "platform/text/text_rasterizer.h"
#include "platform/time/clock.h"
#include "platform/time/scheduler.h"

namespace pelverine::headless {

struct HeadlessOptions {
  // Pixels per stage unit of the frames renderFrame() returns.
  double framePixelsPerUnit = 1.0;
  double frameRate = runtime::MainLoop::kDefaultFrameRate;
  runtime::TextureCache::Loader textureLoader;  // none: sprites draw nothing
  double textureBudgetScreens = runtime::TextureCache::kDefaultBudgetScreens;
  // Lays out text fields; none: the Pango rasterizer.
  std::unique_ptr<text::TextRasterizer> textRasterizer;
};

class HeadlessHost {
 public:
  explicit HeadlessHost(HeadlessOptions options = {});
  ~HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  time::ManualClock& clock() { return clock_; }
  time::Scheduler& scheduler() { return scheduler_; }
  display::Tweener& tweener() { return tweener_; }
  display::Stage& stage() { return *stage_; }
  runtime::MainLoop& loop() { return *loop_; }
  http::HttpClient& http() { return http_; }
  runtime::TextureCache& textures() { return *textures_; }
  render::CairoRenderer& renderer() { return renderer_; }
  sound::SilentAudio& audio() { return audio_; }

  // Moves the clock forward by `ms`, running every timer, clip step and tween
  // frame due on the way in time order, each at its own time.
  void advance(std::int64_t ms);
  // Draws the stage as it is now, dirty or not.
  render::Image renderFrame();

  // ---- scripted pointer, in stage units ----
  void pointerDown(double x, double y, int pointerId = 0);
  void pointerMove(double x, double y, int pointerId = 0);
  void pointerUp(double x, double y, int pointerId = 0);
  void pointerLeave();
  // Down and up at one point.
  void tap(double x, double y);

  // ---- lifecycle, as the window host would report it ----
  void back() { loop_->back(); }
  void deactivate() { loop_->deactivate(); }
  void activate() { loop_->activate(); }
  void quit() { loop_->quit(); }

 private:
  time::ManualClock clock_;
  time::Scheduler scheduler_;
  display::Tweener tweener_;
  render::CairoRenderer renderer_;
  sound::SilentAudio audio_;
  std::unique_ptr<text::TextRasterizer> rasterizer_;
  std::unique_ptr<runtime::TextureCache> textures_;
  std::unique_ptr<display::Stage> stage_;
  std::unique_ptr<runtime::MainLoop> loop_;
  http::HttpClient http_;
};

}  // namespace pelverine::headless

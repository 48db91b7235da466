// The windowless host.
#include "platform/headless/headless_host.h"

#include "platform/text/pango_text_rasterizer.h"

namespace pelverine::headless {

HeadlessHost::HeadlessHost(HeadlessOptions options)
    : scheduler_(clock_),
      tweener_(clock_),
      renderer_(options.framePixelsPerUnit),
      rasterizer_(std::move(options.textRasterizer)) {
  if (!rasterizer_) rasterizer_ = std::make_unique<text::PangoTextRasterizer>();
  runtime::TextureCache::Loader loader = std::move(options.textureLoader);
  // A loader that finds no picture for any name stands in, so the cache always has one to call.
  if (!loader) loader = [](std::string_view) { return std::optional<runtime::TextureBytes>(); };
  textures_ = std::make_unique<runtime::TextureCache>(
      renderer_, std::move(loader),
      runtime::TextureCache::screensPixels(renderer_, options.textureBudgetScreens));
  stage_ = std::make_unique<display::Stage>();
  // The stage gets plain pointers; the cache and the rasterizer remain members here and must
  // outlive it.
  stage_->setTextureSource(textures_.get());
  stage_->setTextRasterizer(rasterizer_.get());
  loop_ = std::make_unique<runtime::MainLoop>(*stage_, scheduler_, tweener_, clock_.nowMs(),
                                              options.frameRate);
  loop_->setHttp(&http_);
}

// The loop goes first, as it was given both the stage and http_. That client is declared after the
// loop, so the default order would destroy it before the loop.
HeadlessHost::~HeadlessHost() {
  // The stage's nodes may hold timers and tweens, so it goes before them.
  loop_.reset();
  stage_.reset();
}

void HeadlessHost::advance(std::int64_t ms) {
  // A negative step counts as 0; the clock does not go back.
  const std::int64_t target = clock_.nowMs() + std::max<std::int64_t>(ms, 0);
  for (;;) {
    // Asked again on each turn, because what just ran may have scheduled more. From 0,
    // advance(100) with events at 30 and 80 stops the clock at 30, at 80 and then at 100.
    const std::optional<std::int64_t> next = loop_->nextEventMs();
    if (!next || *next > target) break;
    // An overdue event runs at the present time: one due at 40 with the clock at 50 runs at 50.
    clock_.set(std::max(*next, clock_.nowMs()));
    loop_->runDue(clock_.nowMs());
  }
  clock_.set(target);
  // Reached even when nothing was due, so advance(0) still gives the loop a turn.
  loop_->runDue(target);
}

render::Image HeadlessHost::renderFrame() {
  // Draws directly, without a turn of the loop, so neither the clock nor the tweens move.
  stage_->render(renderer_);
  return renderer_.snapshot();
}

void HeadlessHost::pointerDown(double x, double y, int pointerId) {
  stage_->pointerDown(x, y, pointerId);
  loop_->afterCallback();
}

void HeadlessHost::pointerMove(double x, double y, int pointerId) {
  stage_->pointerMove(x, y, pointerId);
  loop_->afterCallback();
}

void HeadlessHost::pointerUp(double x, double y, int pointerId) {
  stage_->pointerUp(x, y, pointerId);
  loop_->afterCallback();
}

void HeadlessHost::pointerLeave() {
  stage_->pointerLeave();
  loop_->afterCallback();
}

// Both halves use the default pointer id 0, and the loop's afterCallback() runs after each. No
// clock time passes between press and release.
void HeadlessHost::tap(double x, double y) {
  pointerDown(x, y);
  pointerUp(x, y);
}

}  // namespace pelverine::headless

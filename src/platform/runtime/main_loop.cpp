// Ordering of timers, clip steps and tween frames, and redraw pacing.
#include "platform/runtime/main_loop.h"

#include <algorithm>
#include <cmath>

namespace pelverine::runtime {

namespace {
constexpr double kMsPerSecond = 1000.0;

// An empty value means no event, so it loses to any time; the result is empty only when both are.
std::optional<std::int64_t> earliest(std::optional<std::int64_t> a, std::optional<std::int64_t> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}
}  // namespace

TimeGrid::TimeGrid(std::int64_t originMs, double perSecond)
    : originMs_(originMs), perSecond_(perSecond), intervalMs_(kMsPerSecond / perSecond) {}

// Computed from the index each time, so rounding does not build up: at 24 a second from 0 the
// points are 0, 41, 83.
std::int64_t TimeGrid::pointAt(std::int64_t index) const {
  return originMs_ +
         static_cast<std::int64_t>(std::floor(static_cast<double>(index) * intervalMs_));
}

// Estimates an index, then corrects it against pointAt. At 24 a second from 0, ms = 41 estimates
// index 0, moves past 41 itself and returns 83.
std::int64_t TimeGrid::nextAfter(std::int64_t ms) const {
  auto index = static_cast<std::int64_t>(
      std::floor(static_cast<double>(ms - originMs_) * perSecond_ / kMsPerSecond));
  // The estimate can be off by one either way from rounding.
  while (pointAt(index) > ms) --index;
  while (pointAt(index) <= ms) ++index;
  return pointAt(index);
}

// Finds the point after ms and steps back one: for 60 on the same grid, next is 83 and the result
// is 41.
std::int64_t TimeGrid::lastAtOrBefore(std::int64_t ms) const {
  const std::int64_t next = nextAfter(ms);
  auto index = static_cast<std::int64_t>(
      std::floor(static_cast<double>(next - originMs_) * perSecond_ / kMsPerSecond));
  while (pointAt(index) < next) ++index;
  while (pointAt(index) >= next) --index;
  return pointAt(index);
}

MainLoop::MainLoop(display::Stage& stage, time::Scheduler& scheduler, display::Tweener& tweener,
                   std::int64_t originMs, double frameRate)
    : stage_(stage),
      scheduler_(scheduler),
      tweener_(tweener),
      steps_(originMs, display::Stage::kStepsPerSecond),
      frames_(originMs, frameRate),
      frameRate_(frameRate),
      stepsDoneMs_(originMs),
      framesDoneMs_(originMs) {}

std::optional<std::int64_t> MainLoop::nextEventMs() const {
  std::optional<std::int64_t> next = scheduler_.nextDueMs();
  if (stage_.anyClipPlaying()) next = earliest(next, steps_.nextAfter(stepsDoneMs_));
  if (tweener_.active()) next = earliest(next, frames_.nextAfter(framesDoneMs_));
  return next;
}

void MainLoop::runDue(std::int64_t nowMs, bool catchUp) {
  // Polled before the timers are read, so a timer set by a transfer's callback can still run in
  // this turn.
  if (http_ != nullptr && http_->active()) {
    http_->poll();
    stage_.collectGarbage();
  }
  if (!catchUp && stage_.anyClipPlaying()) {
    const auto behind = static_cast<std::int64_t>(steps_.intervalMs() * kMaxCatchUpSteps);
    // Moves the mark to about 125 ms before now at 24 steps a second; max keeps it from going back
    // and replaying steps.
    stepsDoneMs_ = std::max(stepsDoneMs_, nowMs - behind);
  }
  // Due times are read afresh on each pass, because the event just handled may have added or
  // removed timers, clips or tweens.
  for (int handled = 0; handled < kMaxEventsPerRun; ++handled) {
    std::optional<std::int64_t> timer = scheduler_.nextDueMs();
    if (timer && *timer > nowMs) timer.reset();
    std::optional<std::int64_t> step;
    if (stage_.anyClipPlaying()) step = steps_.nextAfter(stepsDoneMs_);
    if (step && *step > nowMs) step.reset();
    std::optional<std::int64_t> frame;
    if (tweener_.active()) frame = frames_.nextAfter(framesDoneMs_);
    if (frame && *frame > nowMs) frame.reset();

    const std::optional<std::int64_t> next = earliest(earliest(timer, step), frame);
    if (!next) break;
    const std::int64_t at = *next;
    // A clock or tween that was idle picks up on the grid after this moment,
    // not with steps that passed while nothing played.
    if (!stage_.anyClipPlaying()) stepsDoneMs_ = std::max(stepsDoneMs_, at);
    if (!tweener_.active()) framesDoneMs_ = std::max(framesDoneMs_, at);

    // On a tie the timer runs first, then the clip step, then the tween frame. next holds a value
    // here, so an empty timer or step cannot match it.
    if (timer == next) {
      // Passes the event's own time, not nowMs, so that clip steps falling between two timers run
      // between them.
      scheduler_.runDue(at);
    } else if (step == next) {
      stepsDoneMs_ = at;
      stage_.tickClips();
    } else {
      // Frames a slow turn missed are skipped: tweens jump to the latest one.
      framesDoneMs_ = frames_.lastAtOrBefore(nowMs);
      tweener_.update(framesDoneMs_);
    }
    // Frees destroyed nodes after each event, before the next one is chosen.
    stage_.collectGarbage();
  }
  // Idle clocks move up to now, so a clip or tween started later does not replay the idle time.
  if (!stage_.anyClipPlaying()) stepsDoneMs_ = std::max(stepsDoneMs_, nowMs);
  if (!tweener_.active()) framesDoneMs_ = std::max(framesDoneMs_, nowMs);
}

std::optional<std::int64_t> MainLoop::nextWakeMs(std::int64_t nowMs) const {
  std::optional<std::int64_t> next = nextEventMs();
  if (stage_.needsRedraw()) {
    std::int64_t drawAt = nowMs;
    if (lastDrawMs_) {
      // Uses the same floored interval as redrawIfDirty, so a host waking at this time can draw.
      // At 60 frames a second, a draw at 1000 allows the next at 1016.
      drawAt = std::max(drawAt,
                        *lastDrawMs_ + static_cast<std::int64_t>(std::floor(frames_.intervalMs())));
    }
    next = earliest(next, drawAt);
  }
  if (http_ != nullptr && http_->active()) {
    // A negative poll interval counts as 0, which keeps the wake time from falling before nowMs.
    next = earliest(next, nowMs + std::max(http_->pollIntervalMs(), 0));
  }
  return next;
}

bool MainLoop::redrawIfDirty(render::Renderer& renderer, std::int64_t nowMs) {
  if (!stage_.needsRedraw()) return false;
  if (lastDrawMs_ &&
      nowMs < *lastDrawMs_ + static_cast<std::int64_t>(std::floor(frames_.intervalMs()))) {
    return false;
  }
  stage_.render(renderer);
  lastDrawMs_ = nowMs;
  ++framesDrawn_;
  return true;
}

void MainLoop::run(const std::function<void()>& callback) {
  if (callback) callback();
  stage_.collectGarbage();
}

void MainLoop::back() {
  if (!quitting_) run(lifecycle_.onBack);
}

void MainLoop::deactivate() {
  if (!active_ || quitting_) return;
  // Set before the callback, so a nested deactivate() returns at once.
  active_ = false;
  run(lifecycle_.onDeactivate);
}

void MainLoop::activate() {
  if (active_ || quitting_) return;
  active_ = true;
  run(lifecycle_.onActivate);
}

void MainLoop::quit() {
  if (quitting_) return;
  // Saving on quit goes through the same path as losing focus, even when focus
  // was already lost, because timers may have changed the game since.
  active_ = false;
  run(lifecycle_.onDeactivate);
  // Set before onQuit, so a quit() or back() made from that callback does nothing.
  quitting_ = true;
  run(lifecycle_.onQuit);
}

}  // namespace pelverine::runtime

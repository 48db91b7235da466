#pragma once
// The one-thread heart of both hosts. Each turn it runs due timers, steps
// playing clips on a fixed 24-per-second grid, updates tweens on the display's
// frame grid, frees nodes destroyed by the callbacks, and redraws only when the
// stage changed. It also says when it next has work, so the host can sleep
// until then.

#include <cstdint>
#include <optional>

#include "platform/display/stage.h"
#include "platform/display/tweener.h"
#include "platform/http/http_client.h"
#include "platform/render/renderer.h"
#include "platform/runtime/lifecycle.h"
#include "platform/time/scheduler.h"

namespace pelverine::runtime {

// Times on a grid of `perSecond` points a second from an origin, in whole
// milliseconds (point k is at origin + floor(k * 1000 / perSecond)).
class TimeGrid {
 public:
  TimeGrid(std::int64_t originMs, double perSecond);
  // The first grid point strictly after `ms`.
  std::int64_t nextAfter(std::int64_t ms) const;
  // The last grid point at or before `ms`.
  std::int64_t lastAtOrBefore(std::int64_t ms) const;
  double intervalMs() const { return intervalMs_; }

 private:
  std::int64_t pointAt(std::int64_t index) const;

  std::int64_t originMs_;
  double perSecond_;
  double intervalMs_;
};

class MainLoop {
 public:
  static constexpr double kDefaultFrameRate = 60.0;
  // A stalled real loop replays at most this many missed clip steps, so a
  // long pause does not fast-forward the animations.
  static constexpr int kMaxCatchUpSteps = 3;
  // Bound on events one runDue handles, so timers that keep rescheduling
  // themselves at no delay cannot hang the loop; the rest run next turn.
  static constexpr int kMaxEventsPerRun = 100000;

  MainLoop(display::Stage& stage, time::Scheduler& scheduler, display::Tweener& tweener,
           std::int64_t originMs, double frameRate = kDefaultFrameRate);

  // Runs, in time order, every timer, clip step and tween frame due by
  // `nowMs`. With `catchUp` false, clip steps missed by more than a few are
  // dropped instead of replayed.
  void runDue(std::int64_t nowMs, bool catchUp = true);
  // The earliest time after `nowMs` with work: a timer, a clip step, a tween
  // frame or a pending redraw. nullopt when the game is idle until input.
  std::optional<std::int64_t> nextWakeMs(std::int64_t nowMs) const;
  // The earliest timer, clip step or tween frame (not redraws), nullopt if none.
  std::optional<std::int64_t> nextEventMs() const;

  // Draws a frame if the stage changed and a frame interval has passed since
  // the last one. Returns whether it drew.
  bool redrawIfDirty(render::Renderer& renderer, std::int64_t nowMs);
  int framesDrawn() const { return framesDrawn_; }

  // Frees the nodes destroyed by the callback that just ran (input, lifecycle).
  void afterCallback() { stage_.collectGarbage(); }

  double frameRate() const { return frameRate_; }

  // Network transfers to drive each turn; while one runs the loop wakes often
  // enough to deliver its events, and an idle client lets it sleep.
  void setHttp(http::HttpClient* client) { http_ = client; }

  // ---- lifecycle ----
  void setLifecycle(Lifecycle lifecycle) { lifecycle_ = std::move(lifecycle); }
  void back();
  void deactivate();  // no repeat while already inactive
  void activate();    // no repeat while already active
  // Tells the application to save as on deactivate, then that the game ends.
  // Only the first request does anything.
  void quit();
  bool active() const { return active_; }
  bool quitting() const { return quitting_; }

 private:
  void run(const std::function<void()>& callback);

  display::Stage& stage_;
  time::Scheduler& scheduler_;
  display::Tweener& tweener_;
  TimeGrid steps_;
  TimeGrid frames_;
  double frameRate_;
  // Every clip step (tween frame) at or before this time has been dealt with.
  std::int64_t stepsDoneMs_;
  std::int64_t framesDoneMs_;
  std::optional<std::int64_t> lastDrawMs_;
  int framesDrawn_ = 0;
  Lifecycle lifecycle_;
  http::HttpClient* http_ = nullptr;
  bool active_ = true;
  bool quitting_ = false;
};

}  // namespace pelverine::runtime

// The token's move between two cells.
#include "framework/content/token_slide.h"

#include <algorithm>

#include "platform/display/tweener.h"

namespace pelverine::framework::content {

TokenSlide::TokenSlide(display::Node& cell, const display::Node& from, time::Scheduler& scheduler,
                       std::function<void()> arrived)
    : cell_(cell),
      homeX_(cell.x()),
      homeY_(cell.y()),
      // Both cells are drawn alike in the same group, so the token stands over
      // the old cell at the old cell's place.
      startX_(from.x()),
      startY_(from.y()),
      arrived_(std::move(arrived)) {
  cell_.setPosition(startX_, startY_);
  frameTimer_ = scheduler.every(kFrameMs, [this] { frame(); });
  // The arrival keeps its time even when frames come late.
  arrivalTimer_ = scheduler.after(kDurationMs, [this] { arrive(); });
}

void TokenSlide::frame() {
  elapsedMs_ = std::min(elapsedMs_ + kFrameMs, kDurationMs);
  const double t = display::ease(
      display::Ease::EaseInOut, static_cast<double>(elapsedMs_) / static_cast<double>(kDurationMs));
  cell_.setPosition(startX_ + (homeX_ - startX_) * t, startY_ + (homeY_ - startY_) * t);
}

void TokenSlide::arrive() {
  frameTimer_.cancel();
  cell_.setPosition(homeX_, homeY_);
  // The callback may destroy this slide; nothing of it is touched after.
  std::function<void()> arrived = std::move(arrived_);
  arrived();
}

}  // namespace pelverine::framework::content

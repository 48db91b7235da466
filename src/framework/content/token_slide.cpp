// The token's move between two cells.
#include "framework/content/token_slide.h"

namespace pelverine::framework::content {

TokenSlide::TokenSlide(display::Node& cell, const display::Node& from, display::Tweener& tweener,
                       std::function<void()> arrived)
    : TokenSlide(cell, from.x(), from.y(), tweener, std::move(arrived)) {}

TokenSlide::TokenSlide(display::Node& cell, double fromX, double fromY, display::Tweener& tweener,
                       std::function<void()> arrived)
    : cell_(cell), homeX_(cell.x()), homeY_(cell.y()), arrived_(std::move(arrived)) {
  // Both cells are drawn alike in the same group, so the token stands over
  // the old cell at the old cell's place.
  cell_.setPosition(fromX, fromY);
  move_ = tweener.to(cell_, {.x = homeX_, .y = homeY_}, kDurationMs, display::Ease::EaseInOut,
                     [this] { arrive(); });
}

void TokenSlide::arrive() {
  cell_.setPosition(homeX_, homeY_);
  // The callback may destroy this slide; nothing of it is touched after.
  std::function<void()> arrived = std::move(arrived_);
  arrived();
}

}  // namespace pelverine::framework::content

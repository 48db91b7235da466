#pragma once
// The on-screen move of one token from its old cell to its new one.

#include <cstdint>
#include <functional>

#include "platform/display/node.h"
#include "platform/display/tweener.h"

namespace pelverine::framework::content {

// Slides a cell's picture from another cell's place back to its own over a
// fixed time, then reports the arrival. The cell already shows the moved
// token, so the slide only shifts it: it starts drawn over the old cell and
// eases home. Destroying the slide stops it where it is and cancels the
// arrival; a slide that was started never leaves the cell shifted once done.
class TokenSlide {
 public:
  // The time a token takes from cell to cell.
  static constexpr std::int64_t kDurationMs = 500;

  // `cell` must outlive the slide; `from` is the old cell, whose place the
  // token starts from. `arrived` runs once, after the cell is back home.
  TokenSlide(display::Node& cell, const display::Node& from, display::Tweener& tweener,
             std::function<void()> arrived);
  // Starts from the place (fromX, fromY) of the old cell.
  TokenSlide(display::Node& cell, double fromX, double fromY, display::Tweener& tweener,
             std::function<void()> arrived);

 private:
  void arrive();

  display::Node& cell_;
  double homeX_;
  double homeY_;
  std::function<void()> arrived_;
  display::TweenHandle move_;
};

}  // namespace pelverine::framework::content

/*
 * Hides the given sprite at construction, then turns it on a repeating timer from `show(true)`
 * until `show(false)` cancels it.
 */
#include "shell/panels/waiting_mark.h"

namespace pelverine::shell {
namespace {

// Integer division gives 41 ms, so the 16 steps of a full turn take about 656 ms.
constexpr std::int64_t kStepMs = 1000 / 24;
constexpr double kStepDegrees = 360.0 / 16;

}  // namespace

WaitingMark::WaitingMark(time::Scheduler& scheduler, display::Node* mark) : scheduler_(scheduler) {
  if (mark == nullptr) return;
  mark_ = mark->ref();
  mark->setVisible(false);
}

void WaitingMark::show(bool waiting) {
  // Cancelled first, so a repeated `show(true)` restarts the turn instead of adding a second
  // timer.
  turning_.cancel();
  display::Node* mark = mark_.get();
  if (mark == nullptr) return;
  mark->setRotation(0);
  mark->setVisible(waiting);
  if (!waiting) return;
  turning_ = scheduler_.every(kStepMs, [this] {
    if (display::Node* turning = mark_.get())
      turning->setRotation(turning->rotation() + kStepDegrees);
  });
}

}  // namespace pelverine::shell

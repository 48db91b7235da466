#pragma once
// Time kept by counting the scheduler's ticks, for parts of the level that
// need a running millisecond count but are handed only the level's timers.

#include <cstdint>

#include "platform/time/clock.h"
#include "platform/time/scheduler.h"

namespace pelverine::framework::level_sound {

// Counts elapsed time in steps of `kTickMs` from the level's scheduler. It
// lags by up to one tick and by whatever the main loop falls behind, which
// is close enough for where to resume a music loop.
class TickClock final : public time::Clock {
 public:
  static constexpr std::int64_t kTickMs = 20;

  explicit TickClock(time::Scheduler& scheduler)
      : tick_(scheduler.every(kTickMs, [this] { nowMs_ += kTickMs; })) {}
  std::int64_t nowMs() const override { return nowMs_; }

 private:
  std::int64_t nowMs_ = 0;
  time::TimerHandle tick_;
};

}  // namespace pelverine::framework::level_sound

#pragma once
// Moves a manual clock forward a millisecond at a time and runs what falls
// due at each, as the main loop would, for tests of timed behaviour.

#include <cstdint>

#include "platform/time/clock.h"
#include "platform/time/scheduler.h"

namespace pelverine::time {

inline void stepClock(ManualClock& clock, Scheduler& scheduler, std::int64_t ms) {
  for (std::int64_t i = 0; i < ms; ++i) {
    clock.advance(1);
    scheduler.runDue(clock.nowMs());
  }
}

}  // namespace pelverine::time

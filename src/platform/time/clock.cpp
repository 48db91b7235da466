// The steady system clock, read in milliseconds since construction.
#include <chrono>

#include "platform/time/clock.h"

namespace pelverine::time {

namespace {
std::int64_t steadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

SteadyClock::SteadyClock() : originNs_(steadyNs()) {}

std::int64_t SteadyClock::nowMs() const {
  constexpr std::int64_t kNsPerMs = 1'000'000;
  return (steadyNs() - originNs_) / kNsPerMs;
}

}  // namespace pelverine::time

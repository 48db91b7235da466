#pragma once
// Monotonic time sources. Everything that needs the time is handed a Clock, so
// tests and the headless host can drive time by hand.

#include <cstdint>

namespace pelverine::time {

// A monotonic millisecond counter; only differences between readings matter.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t nowMs() const = 0;
};

// A clock that moves only when told to, for tests and frame-exact playback.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::int64_t startMs = 0) : nowMs_(startMs) {}
  std::int64_t nowMs() const override { return nowMs_; }
  void set(std::int64_t ms) { nowMs_ = ms; }
  void advance(std::int64_t ms) { nowMs_ += ms; }

 private:
  std::int64_t nowMs_;
};

// The system's steady clock, counted from the moment this object was made.
class SteadyClock final : public Clock {
 public:
  SteadyClock();
  std::int64_t nowMs() const override;

 private:
  std::int64_t originNs_;
};

}  // namespace pelverine::time

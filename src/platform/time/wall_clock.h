#pragma once
// The device's calendar time: milliseconds since 1970 and today's local date.
// Unlike Clock it can jump when the player sets the device's time, so it only
// serves what the game shows or sends as a date, and the one wait that is
// meant to follow the device's calendar across restarts: the spin wheel's.

#include <cstdint>

#include "platform/time/clock.h"

namespace pelverine::time {

// A day of the device's local calendar.
struct LocalDate {
  int day = 1;      // of the month, 1 to 31
  int month = 1;    // 1 to 12
  int year = 1970;  // four digits
  bool operator==(const LocalDate&) const = default;
};

class WallClock {
 public:
  virtual ~WallClock() = default;
  // Milliseconds since 1970-01-01 00:00 UTC.
  virtual std::int64_t epochMs() const = 0;
  // Today in the device's time zone.
  virtual LocalDate today() const = 0;
};

// The device's own clock and time zone.
class SystemWallClock final : public WallClock {
 public:
  std::int64_t epochMs() const override;
  LocalDate today() const override;
};

// A wall clock that starts at `startEpochMs` and moves with `clock`, for
// tests and the headless host: its dates are UTC dates.
class FollowingWallClock final : public WallClock {
 public:
  FollowingWallClock(const Clock& clock, std::int64_t startEpochMs)
      : clock_(clock), startEpochMs_(startEpochMs) {}
  std::int64_t epochMs() const override { return startEpochMs_ + clock_.nowMs(); }
  LocalDate today() const override;
  // Sets the calendar as a player sets the device's time.
  void setDate(std::int64_t epochMs) { startEpochMs_ = epochMs - clock_.nowMs(); }

 private:
  const Clock& clock_;
  std::int64_t startEpochMs_;
};

}  // namespace pelverine::time

// The device's calendar time through the standard library's civil calendar.
#include "platform/time/wall_clock.h"

#include <chrono>
#include <ctime>

namespace pelverine::time {
namespace {

LocalDate dateOf(std::chrono::sys_days days) {
  const std::chrono::year_month_day date{days};
  return {static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(static_cast<unsigned>(date.month())), static_cast<int>(date.year())};
}

}  // namespace

std::int64_t SystemWallClock::epochMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

LocalDate SystemWallClock::today() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // On failure the date comes from the UTC calendar, which near midnight can differ from the local
  // one by a day.
  if (localtime_r(&now, &local) == nullptr) {
    return dateOf(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
  }
  constexpr int kTmYearBase = 1900;
  // tm counts months from 0 and years from 1900, so 5 March 2024 arrives as 5, 2, 124 and leaves
  // as 5, 3, 2024.
  return {local.tm_mday, local.tm_mon + 1, local.tm_year + kTmYearBase};
}

LocalDate FollowingWallClock::today() const {
  // floor rounds towards the past, so -1 ms falls on 31 December 1969; a plain cast would truncate
  // it to 1 January 1970.
  return dateOf(std::chrono::floor<std::chrono::days>(
      std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(epochMs()))));
}

}  // namespace pelverine::time

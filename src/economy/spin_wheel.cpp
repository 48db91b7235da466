#include "economy/spin_wheel.h"

#include <cmath>

namespace pelverine::economy {
namespace {

constexpr double kHourMs = 3'600'000;
constexpr double kMinuteMs = 60'000;
constexpr double kSecondMs = 1'000;
constexpr double kHoursPerDay = 24;
constexpr double kPerHour = 60;

int cut(double value) { return static_cast<int>(std::trunc(value)); }

}  // namespace

SpinWheel::SpinWheel(host::MainStorage& main, Balances& balances, time::Scheduler& scheduler,
                     const time::WallClock& device, SpinStopBag::Uniform uniform)
    : main_(main),
      balances_(balances),
      scheduler_(scheduler),
      device_(device),
      bag_(std::move(uniform)) {}

void SpinWheel::titleEntry() {
  bag_.reset();
  if (!spinsLeft()) SpinWheelTimeHandler();
}

std::optional<int> SpinWheel::startSpin() {
  if (!spinsLeft() || spinning()) return std::nullopt;
  spin_ = Spin::Turning;
  return bag_.getRandomNumber();
}

std::int32_t SpinWheel::land(int segment) {
  if (spin_ != Spin::Turning) return 0;
  bag_.resetArray();
  if (segment < 1 || segment > kSegments) {
    spin_ = Spin::Idle;
    return 0;
  }
  spin_ = Spin::Landed;
  segment_ = segment;
  return kSegmentCoins[static_cast<std::size_t>(segment - 1)];
}

bool SpinWheel::award() {
  if (spin_ != Spin::Landed) return false;
  spin_ = Spin::Paid;
  putCount(SpinWheelCount() - 1);
  // The last spin clears the stamp flag in the same write as the count, so a
  // program ended before the new wait is stamped stamps it at the next
  // check instead of finding the old, long finished one.
  if (!spinsLeft() && spinhrstime() <= 0) {
    main_.fields().spinvalue = false;
    main_.put("spinvalue", storage::Value::boolean(false));
  }
  balances_.addCoins(kSegmentCoins[static_cast<std::size_t>(segment_ - 1)]);
  balances_.updateCoins();
  return true;
}

void SpinWheel::collected() {
  // A spin that landed on no segment ended at land(); one that landed and
  // was not yet paid is paid here, so it is never lost.
  award();
  if (spin_ != Spin::Paid) return;
  spin_ = Spin::Idle;
  segment_ = 0;
  if (spinsLeft()) return;
  main_.put("spinsuccess", storage::Value::boolean(false));
  putCount(0);
  if (spinhrstime() <= 0) {
    main_.fields().spinvalue = false;
    main_.put("spinvalue", storage::Value::boolean(false));
  }
  SpinWheelTimeHandler();
  main_.save();
}

void SpinWheel::SpinWheelTimeHandler() {
  host::MainFields& fields = main_.fields();
  // A stamp a damaged record lost counts as none.
  if (!fields.spinvalue || !std::isfinite(fields.spinentry)) {
    fields.spinvalue = true;
    fields.spinentry = static_cast<double>(device_.epochMs());
    main_.put("spinvalue", storage::Value::boolean(true));
    main_.put("spinentry", storage::Value::real(fields.spinentry));
  }
  if (measureWait()) {
    // Over at the check: a tick armed earlier has nothing left to count.
    tickStart_.cancel();
    SpinTimerdaily.cancel();
    return;
  }
  if (!ticking()) tickStart_ = scheduler_.after(kTickDelayMs, [this] { SpininitTime(); });
}

void SpinWheel::SpininitTime() {
  if (!SpinTimerdaily.pending())
    SpinTimerdaily = scheduler_.every(kTickMs, [this] { Spinhandler(); });
}

void SpinWheel::Spinhandler() {
  if (measureWait()) {
    SpinTimerdaily.cancel();
    if (view_.countdown) view_.countdown();
    if (view_.waitOver) view_.waitOver();
    return;
  }
  if (view_.countdown) view_.countdown();
}

bool SpinWheel::measureWait() {
  putSpinhrstime(static_cast<double>(device_.epochMs()) - main_.fields().spinentry);
  if (spinhrstime() < static_cast<double>(onedaytime)) return false;
  putSpinhrstime(0);
  // A count above one (from an earlier edition's record) is kept.
  if (SpinWheelCount() <= 1) putCount(1);
  return true;
}

SpinWheel::Countdown SpinWheel::spintimeformat() const {
  const double left = static_cast<double>(onedaytime) - spinhrstime();
  return {cut(std::fmod(left / kHourMs, kHoursPerDay)), cut(std::fmod(left / kMinuteMs, kPerHour)),
          cut(std::fmod(left / kSecondMs, kPerHour))};
}

void SpinWheel::putCount(std::int32_t count) {
  main_.fields().SpinWheelCount = count;
  main_.put("SpinWheelCount", storage::Value::integer(count));
}

void SpinWheel::putSpinhrstime(double ms) {
  main_.fields().spinhrstime = ms;
  main_.put("spinhrstime", storage::Value::real(ms));
}

}  // namespace pelverine::economy

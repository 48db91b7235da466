#pragma once
// The spin wheel's rules: one free spin, renewed a day after the last one was
// used, paid from eight segments; the wait is kept on the device's calendar
// so that it runs on across restarts.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "economy/balances.h"
#include "economy/spin_stop_bag.h"
#include "host/record/main_storage.h"
#include "platform/time/scheduler.h"
#include "platform/time/wall_clock.h"

namespace pelverine::economy {

// What the wheel's state shows on screen; the panel supplies it. An empty
// member shows nothing.
struct SpinWheelView {
  // `spintimeformat`: the countdown's texts, shown while a wait runs.
  std::function<void()> countdown;
  // The wait ended at a tick: the wheel opens by itself (`spin_fun`).
  std::function<void()> waitOver;
};

// Owns the saved spin fields of the main record (`SpinWheelCount`,
// `spinvalue`, `spinentry`, `spinhrstime`, `spinsuccess`) and the spin under
// way. A spin's progress lives here, not in the panel's clips, so one spin
// runs at a time and pays exactly once whatever the panel does meanwhile.
class SpinWheel {
 public:
  // `onedaytime`: the wait for the next free spin.
  static constexpr std::int64_t onedaytime = 86'400'000;
  // The tick `SpinTimerdaily`, started this long after a wait is checked.
  static constexpr std::int64_t kTickMs = 1000;
  static constexpr std::int64_t kTickDelayMs = 500;
  static constexpr int kSegments = 8;
  // Coins of the segments `h1` to `h8`.
  static constexpr std::array<std::int32_t, kSegments> kSegmentCoins{5, 15, 10, 5, 20, 10, 5, 10};

  SpinWheel(host::MainStorage& main, Balances& balances, time::Scheduler& scheduler,
            const time::WallClock& device, SpinStopBag::Uniform uniform);
  SpinWheel(const SpinWheel&) = delete;
  SpinWheel& operator=(const SpinWheel&) = delete;

  void setView(SpinWheelView view) { view_ = std::move(view); }

  // Each title entry: a new bag and, with no spin left, the wait checked
  // (ended when it is over, its countdown resumed when not).
  void titleEntry();

  std::int32_t SpinWheelCount() const { return main_.fields().SpinWheelCount; }
  bool spinsLeft() const { return SpinWheelCount() >= 1; }
  // A spin has been pressed and is not yet collected.
  bool spinning() const { return spin_ != Spin::Idle; }
  // Time passed in the current wait, 0 when none runs.
  double spinhrstime() const { return main_.fields().spinhrstime; }
  // The countdown shows while a wait runs.
  bool waitShown() const { return spinhrstime() > 0; }
  bool ticking() const { return SpinTimerdaily.pending() || tickStart_.pending(); }

  // A press of the spin button: with a spin left and none under way, the
  // spin starts and its stop angle is drawn from the bag; otherwise nothing.
  std::optional<int> startSpin();
  // The wheel came to rest with segment `segment` (1 to 8) under the
  // pointer, or none (0): the bag's shuffled copy is emptied. Returns the
  // coins the segment pays; with none the spin ends unpaid and uncounted.
  std::int32_t land(int segment);
  // The landed segment's award, once: the spin is counted off (saved, with
  // `spinvalue` cleared when it was the last, so that the next wait is
  // stamped anew) and its coins are paid through updateCoins. False when
  // nothing waited to be paid.
  bool award();
  // `coincollected`: the spin is over. With no spin left the wait is
  // stamped and the record written after the stamp.
  void collected();

  // Starts or ends the wait for the next free spin (`SpinWheelTimeHandler`).
  void SpinWheelTimeHandler();
  // One tick of `SpinTimerdaily`.
  void Spinhandler();

  struct Countdown {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
  };
  // The time left of the wait, as the countdown shows it.
  Countdown spintimeformat() const;

 private:
  enum class Spin { Idle, Turning, Landed, Paid };

  void SpininitTime();
  // Whether the wait measured now is over; then the spin is given back.
  bool measureWait();
  void putCount(std::int32_t count);
  void putSpinhrstime(double ms);

  host::MainStorage& main_;
  Balances& balances_;
  time::Scheduler& scheduler_;
  const time::WallClock& device_;
  SpinStopBag bag_;
  SpinWheelView view_;
  Spin spin_ = Spin::Idle;
  int segment_ = 0;  // the landed segment, 1 to 8
  time::TimerHandle tickStart_;
  time::TimerHandle SpinTimerdaily;
};

}  // namespace pelverine::economy

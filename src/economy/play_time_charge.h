#pragma once
// The play-time charge: one coin a second while a level is played, timed by
// the one-second level timer.

#include <functional>
#include <string>
#include <string_view>

#include "economy/balances.h"
#include "platform/time/scheduler.h"

namespace pelverine::economy {

// Whether a level whose controller shows step `label` is being played: its
// menu "start", its rules "inst", its set-up "game" and its end "end" are not.
bool levelInPlay(std::string_view label);

// What a tick of the level timer looks at and writes on screen; the shell
// supplies it. An empty member counts as absent (no level, nothing shown).
struct ChargeView {
  std::function<bool()> levelLoaded;
  // The current level and its controller's step label.
  std::function<int()> level;
  std::function<std::string()> levelLabel;
  // The pause popup is up: ticks do nothing, though the timer runs on.
  std::function<bool()> pauseShown;
  // The out-of-coins popup, shown at a balance of 0 and hidden otherwise.
  std::function<void(bool shown)> showOutOfCoins;
  // The level HUD's coin counter.
  std::function<void(std::int32_t coins)> showLevelCoins;
};

// Runs the level timer `Timer_id` and charges at its ticks. `pausevar` true
// keeps the timer off; every start begins a fresh one-second period, and at
// most one timer exists.
class PlayTimeCharge {
 public:
  static constexpr std::int64_t kTickMs = 1000;

  PlayTimeCharge(time::Scheduler& scheduler, Balances& balances, ChargeView view)
      : scheduler_(scheduler), balances_(balances), view_(std::move(view)) {}

  // Stops the timer when `pausevar` is set, else starts it afresh.
  void Level_timer_control();
  // The two ways every Part starts and stops the timer.
  void start();
  void stop();
  // One tick: see the rule in the implementation.
  void timerfun();

  bool pausevar() const { return pausevar_; }
  bool running() const { return Timer_id.pending(); }

 private:
  time::Scheduler& scheduler_;
  Balances& balances_;
  ChargeView view_;
  bool pausevar_ = false;
  time::TimerHandle Timer_id;
};

}  // namespace pelverine::economy

#pragma once
// The daily reward's rules: once the studio server's clock says more than
// eight hours have passed since the last opening, the daily panel offers a
// coin amount that is larger the fewer coins the player holds, and one key.

#include <array>
#include <cstdint>
#include <functional>

#include "economy/balances.h"
#include "host/record/main_storage.h"
#include "platform/time/scheduler.h"
#include "platform/time/wall_clock.h"
#include "services/analytics/analytics.h"
#include "services/server_clock.h"

namespace pelverine::economy {

// A slot's step in the panel's art, told by its shape there.
enum class SlotStep { locked = 1, ready = 2, claimed = 3 };

// What a tap on a slot did.
enum class Claim {
  nothing,      // the slot was not ready
  coins,        // the coin slot paid `rewardcount`; its coins now fly
  key,          // the key slot paid one key; it now flies
  loadingNote,  // the second slot of a row: the loading note shows for a while
};

// Owns the gate on the server clock, the opening of the daily panel, its
// claims, the store box's answers and the title's automatic opening. The
// panel and the notices are shown through the hooks; the rules keep every
// step of every slot, so a panel shown again draws the same state.
class DailyReward {
 public:
  // Length of the gate in server seconds, eight hours: exactly this much is
  // not yet open.
  static constexpr double kGateSeconds = 28'800;
  static constexpr int kSecondsPerHour = 3'600;
  static constexpr int kWaitHours = 8;  // the hours a notice shows for a whole wait
  // The title opens the panel by itself at this balance or below; the store
  // box opens it below the other.
  static constexpr std::int32_t kTitleLimit = 300;
  static constexpr std::int32_t kStoreLimit = 900;
  static constexpr double NEW_WATCH_VIDEO_KEYS = 1;  // keys of the key slot
  static constexpr std::int64_t kDateKeeperMs = 1'000;
  static constexpr std::int64_t kLoadingNoteMs = 2'000;
  static constexpr int kSlots = 5;

  struct Services {
    host::MainStorage& main;
    Balances& balances;
    time::Scheduler& scheduler;
    const time::WallClock& device;
    // Uniform in [0, 1), for the amount's draw.
    std::function<double()> uniform;
    // One question to the server clock: the gate check, the store box's
    // check and the recording of an opening each ask one.
    std::function<void(services::ServerClock::Answer)> askClock;
  };

  // What the shell shows for the rules.
  struct Hooks {
    std::function<void()> openPanel;  // the panel opened afresh
    // The store box's wait notice (`drpopup` step 2) or, with `noAnswer`,
    // its no-answer notice (step 3), both showing `hours`.
    std::function<void(int hours, bool noAnswer)> waitNotice;
    std::function<void()> richNotice;  // `drpopup1`: 900 coins or more
    // `logDailyRewardAdEvent`: a first slot was claimed.
    std::function<void(services::DailyCell cell)> logEvent;
  };

  explicit DailyReward(Services services);
  void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

  // Opens the panel when the gate is known open, otherwise asks the clock
  // and opens it from the answer when the gate is open and the balance is
  // at most 300.
  void dailyreward();
  // The store's daily box: asks the clock and opens the panel, or shows
  // how long is left, or says the player has enough coins.
  void drpopupfun();
  // The title screen's entry: its automatic opening.
  void titleEntry();

  // A tap on slot `n` (1 to 5) of the coin row or the key row.
  Claim AD_Click_coin(int n);
  Claim AD_Click_key(int n);

  // The panel's state, as its art shows it.
  std::int32_t rewardcount() const { return rewardcount_; }
  SlotStep coinStep(int n) const { return coinSteps_.at(static_cast<std::size_t>(n - 1)); }
  SlotStep keyStep(int n) const { return keySteps_.at(static_cast<std::size_t>(n - 1)); }
  int coinloader() const { return coinloader_; }
  int keyloader() const { return keyloader_; }
  // `btnClose` shows once the coin slot has been claimed.
  bool closable() const { return closable_; }
  bool dateKeeperRunning() const { return DailyAdTime.pending(); }
  // The store's `drbox` indicator: step 2 while the gate is known open.
  bool gateKnownOpen() const { return main_.fields().gift_Timer_checked; }

  // The amount drawn for `balance` with `r` in [0, 1); a negative balance
  // draws as 0.
  static std::int32_t drawAmount(std::int32_t balance, double r);
  // The whole hours a notice shows for an elapsed time of the gate, or
  // `current` outside 1 to 28,800 seconds.
  static int hoursLeft(double elapsed, int current);

 private:
  void openPanel();
  void startDateKeeper();
  void writeDate(const char* day, const char* month, const char* year);
  bool gateOpen(double serverSeconds) const;
  void setGateKnownOpen();
  // Moves a row on after its first slot was claimed.
  void advance(std::array<SlotStep, kSlots>& row, int& loader);

  Services services_;
  host::MainStorage& main_;
  Hooks hooks_;
  std::int32_t rewardcount_ = 0;
  std::array<SlotStep, kSlots> coinSteps_{};
  std::array<SlotStep, kSlots> keySteps_{};
  int coinloader_ = 1;
  int keyloader_ = 1;
  bool closable_ = false;
  int HoursValue_ = kWaitHours;
  bool reward_called = false;  // the run's automatic opening was tried
  // Openings so far in this run: an answer to a question asked before the
  // last opening is measured against a time that no longer holds, so it is
  // dropped (else a late answer could open the gate again).
  std::uint64_t openings_ = 0;
  // The last opening's time is still being recorded: until it is, the old
  // time is the only one known, and any gate measured against it would be
  // open at once, so gate answers then count as not open.
  bool recording_ = false;
  time::TimerHandle DailyAdTime;  // the date keeper
};

}  // namespace pelverine::economy

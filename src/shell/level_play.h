#pragma once
// What the shell does around a level it hosts: the level timer and its
// play-time charge, the level's completion with its reward, and the clearing
// up when the level is left or the game goes to the background.

#include <cstdint>
#include <functional>
#include <string>

#include "economy/balances.h"
#include "economy/play_time_charge.h"
#include "host/main_storage.h"
#include "platform/time/scheduler.h"
#include "shell/shell_sound.h"

namespace pelverine::shell {

// How the shell looks at the hosted level.
struct HostedLevel {
  // A level is loaded (on the page, handed over or not).
  std::function<bool()> loaded;
  // The loaded level's controller step label; "" without a level.
  std::function<std::string()> stepLabel;
  // The pause popup is up over the level.
  std::function<bool()> pauseShown;
  // Rewrites the level HUD's coin counter from the balance.
  std::function<void()> refreshCoins;
};

// The level timer's starts and stops, the completion (`shared_object`) and
// the reward state, for the one level the game page hosts at a time.
class LevelPlay {
 public:
  // The level-complete music starts this long after the completion, once
  // the level has stopped its own sounds.
  static constexpr std::int64_t kCongratsDelayMs = 300;

  LevelPlay(time::Scheduler& scheduler, host::MainStorage& main, economy::Balances& balances,
            ShellSound& sound, HostedLevel level);

  // The game page is entered for `level` (`Pause_promo_init`): timer off.
  void enterPage(int level);
  // The level has been handed over (`loadComple`): timer on.
  void handedOver() { charge_.start(); }
  // The pause popup's continue (`resetpause`): timer on.
  void pauseClosed() { charge_.start(); }
  // Leaving the level (`MainMenu`): timer off, the reward state and the
  // level-complete music dropped.
  void leaving();
  // Going to the background or an ad: timer off, no late music.
  void background();
  // Back from the background while a level is loaded: timer on.
  void resumed();

  // The level reached its end (`shared_object`): records the completion and
  // computes the reward, offered while the level's reward is untaken.
  void shared_object();

  // The reward box's claim (`newclaimrewardfun`): pays the offer once,
  // marks the level's reward taken and refreshes and saves. Nothing once
  // the offer is gone (taken, or the level left).
  void newclaimrewardfun();

  // The reward state of the last completion.
  int level() const { return ssst; }
  std::int32_t rewardOffer() const { return RewardClmCoins; }
  bool rewardAvailable() const { return reward_available; }

  economy::PlayTimeCharge& charge() { return charge_; }

 private:
  time::Scheduler& scheduler_;
  host::MainStorage& main_;
  economy::Balances& balances_;
  ShellSound& sound_;
  HostedLevel hosted_;
  economy::PlayTimeCharge charge_;
  int ssst = 0;                      // the level on the page
  std::int32_t _numRewards = 0;      // the reward computed at the last completion
  std::int32_t RewardClmCoins = 0;   // what the reward box offers and pays
  bool reward_available = false;     // the completed level's reward is still to take
  time::TimerHandle congratsLater_;  // the level-complete music after a completion
};

}  // namespace pelverine::shell

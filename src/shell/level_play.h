#pragma once
// What the shell does around a level it hosts: the level timer and its
// play-time charge, the pause popup, the out-of-coins popup, the level's
// completion with its reward box, and the clearing up when the level is left
// or the game goes to the background.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/balances.h"
#include "economy/play_time_charge.h"
#include "host/record/main_storage.h"
#include "platform/display/node.h"
#include "platform/time/scheduler.h"
#include "shell/kit/screen_kit.h"
#include "shell/kit/shell_sound.h"
#include "shell/panels/out_of_coins.h"
#include "shell/panels/pause_popup.h"
#include "shell/panels/reward_box.h"

namespace pelverine::shell {

// How the shell looks at the hosted level.
struct HostedLevel {
  // A level is loaded (on the page, handed over or not).
  std::function<bool()> loaded;
  // The loaded level's controller step label; "" without a level.
  std::function<std::string()> stepLabel;
  // Rewrites the level HUD's coin counter from the balance.
  std::function<void()> refreshCoins;
  // The pause popup was closed: the level's music comes back (`sounseting`).
  std::function<void()> sounseting;
  // The level's hint card is up (`mcHintContainer`), and hides the level's
  // hint markers.
  std::function<bool()> hintCardShown;
  std::function<void()> hideHints;
};

// What the panels ask of the rest of the shell.
struct LevelPanelActions {
  // Leaves the level (`MainMenu`).
  std::function<void()> home;
  // Puts the shell's panels back over everything on the stage.
  std::function<void()> raise;
  // The out-of-coins popup's store button: the store on its coins tab.
  std::function<void()> store;
  // The reward box's video button: asks for the box's rewarded video.
  std::function<void()> watchVideo;
  // The store is open: a resume leaves the charge to the store's close.
  std::function<bool()> storeShown;
  // The level-end reward was paid, by the claim or after the video.
  std::function<void()> rewardClaimed;
  // The reward box's claim was completed through its rewarded video.
  std::function<void()> videoRewardPaid;
  // The promotion slots: the pause popup's at each game-page entry, the
  // reward box's two at each opening, and the level-complete panel's at the
  // completion and once a claimed box closes.
  std::function<void(PromoSlot&)> pausePromotion;
  std::function<void(PromoSlot& reward, PromoSlot& exit)> boxPromotions;
  std::function<void()> completePromotion;
};

// The level timer's starts and stops, the pause popup, the completion
// (`shared_object`) and its reward box, for the one level the game page
// hosts at a time.
class LevelPlay {
 public:
  // The level-complete music starts this long after the completion, once
  // the level has stopped its own sounds; a claimed box closes this long
  // after its coin reached the purse.
  static constexpr std::int64_t kCongratsDelayMs = 300;
  static constexpr std::int64_t kBoxCloseDelayMs = 300;

  LevelPlay(time::Scheduler& scheduler, host::MainStorage& main, economy::Balances& balances,
            ShellSound& sound, HostedLevel level);
  ~LevelPlay();
  LevelPlay(const LevelPlay&) = delete;
  LevelPlay& operator=(const LevelPlay&) = delete;

  // Builds the pause popup, the out-of-coins popup and the reward box,
  // hidden, into the shell's panel layer.
  void buildPanels(ScreenParts parts, display::Node& layer, LevelPanelActions actions);

  // The game page is entered for `level`: the pause popup is prepared
  // (`Pause_promo_init`), the timer is off and the out-of-coins popup hidden.
  void enterPage(int level);
  // The level has been handed over: timer on.
  void handedOver() { charge_.start(); }

  // The level's pause button shows the pause popup; its continue
  // (`resetpause`) hides it, gives the level its music back, clicks and
  // starts the timer afresh.
  void showPause();
  void resetpause();
  bool pauseShown() const;

  // Leaving the level (`MainMenu`): timer off, every panel of the level
  // hidden, the reward offer and the late music dropped.
  void leaving();
  // Going to the background or an ad: timer off, the pause popup hidden, no
  // late music; a box whose claim is under way closes with its offer gone.
  void background();
  // Back from the background while a level is loaded: timer on, unless
  // the store is open, whose close starts it.
  void resumed();

  // The level reached its end (`shared_object`): records the completion and
  // computes the reward, shown in the reward box while the level's reward
  // is untaken.
  void shared_object();
  // The reward box's claim (`newclaimrewardfun`): pays the offer once,
  // marks the level's reward taken and refreshes and saves. Nothing once
  // the offer is gone (taken, or the level left).
  void newclaimrewardfun();
  // The reward box's video (`newwatchadfun`) asks for a rewarded video;
  // when it earned its reward and has closed, `rewardadgiftfun` pays the
  // offer plus the video's 5 coins, once, as the claim does.
  void newwatchadfun();
  void rewardadgiftfun();
  // A rewarded video closed or failed: the box's hourglass stops, and the
  // box pays when its video `earned` its reward first.
  void videoClosed(bool earned);
  // The reward box's close (`cls_fun1`): no reward now; it is offered again
  // at the level's next completion.
  void cls_fun1();

  // The reward state of the last completion.
  int level() const { return ssst; }
  std::int32_t rewardOffer() const { return RewardClmCoins; }
  bool rewardAvailable() const { return reward_available; }
  bool rewardBoxShown() const;
  bool outOfCoinsShown() const;
  RewardBox* rewardBox() { return RewardBox_.get(); }

  economy::PlayTimeCharge& charge() { return charge_; }
  // The loaded level's coin counter shows the balance again.
  void showLevelCoins();

 private:
  void newrewardfun();
  void pay(std::int32_t amount);
  void Addnewreward();
  void showOutOfCoins(bool shown);
  void raise();

  time::Scheduler& scheduler_;
  host::MainStorage& main_;
  economy::Balances& balances_;
  ShellSound& sound_;
  HostedLevel hosted_;
  economy::PlayTimeCharge charge_;
  LevelPanelActions actions_;
  std::unique_ptr<PausePopup> pauseMc;
  std::unique_ptr<OutOfCoinsPopup> timeout_popup;
  // The popup goes as soon as a refresh shows coins again, over the level or
  // its end, rather than at the charge's next tick, which the store and the
  // level's end hold back: it never says the coins are spent beside a
  // balance that has them.
  std::vector<economy::Balances::Counter> outOfCoinsCounters_;
  std::unique_ptr<RewardBox> RewardBox_;
  int ssst = 0;                      // the level on the page
  std::int32_t _numRewards = 0;      // the reward computed at the last completion
  std::int32_t RewardClmCoins = 0;   // what the reward box offers and pays
  bool reward_available = false;     // the completed level's reward is still to take
  time::TimerHandle congratsLater_;  // the level-complete music after a completion
  time::TimerHandle boxCloseLater_;  // a claimed box closing
};

}  // namespace pelverine::shell

#pragma once
// The earn-coins store as the shell runs it: its openers and tabs, its close
// with the refresh and the play-time charge, the rewarded videos it and the
// other askers request, the reward popup in which a store video is claimed,
// and the gift button with its notice.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "economy/balances.h"
#include "economy/store_visit.h"
#include "economy/video_rewards.h"
#include "host/record/main_storage.h"
#include "shell/economy/gift_notice.h"
#include "shell/economy/reward_popup.h"
#include "shell/economy/store_panel.h"
#include "shell/level_play.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {

// The other panels the store's buttons lead to, each filled by its owner; an
// empty member leaves its button drawn and doing nothing.
struct StoreDoors {
  std::function<void()> drpopupfun;          // the daily reward box: the daily panel
  std::function<bool()> gift_Timer_checked;  // a daily reward waits (the box's lamp)
  std::function<void()> spin_fun;            // the spin wheel
  std::function<void()> invitepopuptrue;     // the invite popup
  // The one entry for a rewarded video (`displayIncentivizedAd`); the asker
  // has recorded its purpose first.
  std::function<void()> displayIncentivizedAd;
  // Hides the new-release promotion (`outerfalse`), and shows it again
  // (`outertrue`) when the store closes over the complete panel.
  std::function<void()> outerfalse;
  std::function<void()> outertrue;
};

// How the store looks at the game page's level.
struct StoreLevelView {
  // A level is handed over and on the page.
  std::function<bool()> loaded;
  // The level's controller step label.
  std::function<std::string()> stepLabel;
  // The level's hint card (`mcHintContainer`) is up.
  std::function<bool()> hintCardShown;
  // Hides the level's hint markers.
  std::function<void()> hideHints;
  // Puts the shell's panels back over the level, which the host adds over them.
  std::function<void()> raise;
};

class EarnCoins {
 public:
  EarnCoins(PanelParts parts, host::MainStorage& main, economy::Balances& balances, LevelPlay& play,
            StoreLevelView level);
  ~EarnCoins();
  EarnCoins(const EarnCoins&) = delete;
  EarnCoins& operator=(const EarnCoins&) = delete;

  // Opens the store on its coins or keys tab with `reason` (`selectedState`).
  void earnCoins(int reason = economy::JUST_EARN_COINS);
  void earnCoins2(int reason = economy::JUST_EARN_COINS);
  // The store's close button (`btnClose`).
  void close();
  bool shown() const { return visit_.shown(); }
  int selectedState() const { return visit_.selectedState(); }
  economy::StoreTab tab() const { return visit_.tab(); }

  // The openers, each with its click: the title's coin and key plaques
  // (`onEarnFun`, `onEarnFun2`), level select's (`onEarnFun`, `onEarnFun4`),
  // the level HUD's coin (`earnfun`) and the complete panel's (`onEarnFunF`).
  void onEarnFun();
  void onEarnFun2();
  void onEarnFun4();
  void earnfun();
  void onEarnFunF();

  // A rewarded video for `purpose`: the purpose is recorded, the store's
  // hourglass turns, and the one video entry is asked.
  void askVideo(economy::VideoPurpose purpose);
  // The router, when the video earned its reward.
  void doWatchVideoAction();
  // The video closed or failed to show: the hourglass stops, the purpose is
  // forgotten, and a level-end box whose video earned first pays now.
  void videoClosed();
  // Leaving the level: the box's video reward goes with it.
  void leftLevel() { videos_.clearBox(); }

  // The screens whose coin and key plaques open the store.
  enum class StoreScreen { title, levelSelect };
  // The gift button (`DailyGift`) and its wiring on a screen (`InitDailyBonus`):
  // level select shows it only while no gift of an earlier edition waits,
  // since such a gift is never given and the tap then does nothing.
  void DailyGift();
  void InitDailyBonus(display::Node* bonus, StoreScreen screen);
  // A screen's entry: its coin and key openers and its gift are wired, and
  // the store's hourglass stops. The title's key opener hides the
  // new-release promotion first (`onEarnFun2`), level select's does not
  // (`onEarnFun4`).
  void enterScreen(display::Node* coins, display::Node* keys, StoreScreen screen,
                   display::Node* bonus);

  StoreDoors& doors() { return doors_; }
  economy::HelpPanels& helpPanels() { return visit_.helpPanels(); }
  economy::VideoRewards& videos() { return videos_; }
  StorePanel& panel() { return *mcEarnCoins; }
  RewardPopup& rewardPopup() { return *rewardpop; }
  GiftNotice& giftNotice() { return *mcGiftNotFound; }

  // The store's counters (`updateCoins` writes them).
  void showBalances(std::int32_t coins, double keys);

 private:
  // What a button puts away as it opens the store: the new-release
  // promotion (before its click) or the level's hint markers (after it).
  enum class Clears { nothing, newRelease, hintMarkers };

  void open(economy::StoreTab tab, int reason);
  // A store button's opening: the click, then the store on `tab` for a
  // plain visit.
  void openByButton(economy::StoreTab tab, Clears clears);
  void rewardPopVis(economy::VideoPurpose purpose);
  void RewardAdFun(bool keys);
  void RCoinAnim();
  void offerGift();
  bool levelLoaded() const;
  void click();

  PanelParts parts_;
  host::MainStorage& main_;
  economy::Balances& balances_;
  LevelPlay& play_;
  StoreLevelView level_;
  StoreDoors doors_;
  economy::StoreVisit visit_;
  economy::VideoRewards videos_;
  std::unique_ptr<StorePanel> mcEarnCoins;
  std::unique_ptr<RewardPopup> rewardpop;
  std::unique_ptr<GiftNotice> mcGiftNotFound;
  economy::Balances::Counter counter_;  // the store's counters
};

}  // namespace pelverine::shell

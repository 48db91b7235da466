#pragma once
// What the pending rewarded video was asked for, and the payout router that
// pays its reward to the one who asked.

#include <cstdint>
#include <functional>

#include "economy/balances.h"

namespace pelverine::economy {

// Coins a rewarded video pays from the store's coins tab or the hint panel.
inline constexpr std::int32_t WATCH_VIDEO_COINS = 150;
// Keys a rewarded video pays from the store's keys tab.
inline constexpr int WATCH_VIDEO_KEYS = 1;
// What a rewarded video adds to the level-end reward box's amount.
inline constexpr std::int32_t VIDEO_ADDON_COINS = 5;

// Who asked for the pending rewarded video.
enum class VideoPurpose {
  none,
  storeCoins,  // the store's coins tab: the reward popup, 150 coins
  storeKeys,   // the store's keys tab: the reward popup, one key
  hintPanel,   // the paid-hint panel: 150 coins at once
  rewardBox,   // the level-end reward box: its amount plus 5 at the close
};

// Keeps the one purpose of the pending rewarded video and routes the video's
// reward (`doWatchVideoAction`) by it. Every request records its own purpose
// in place of whatever an earlier one left, and a video that ends, earned or
// not, leaves none behind, so no video pays for another asker.
class VideoRewards {
 public:
  struct Payees {
    // The level-end reward box is on screen.
    std::function<bool()> rewardBoxShown;
    // Opens the reward popup for a store video, on its coins or keys step.
    std::function<void(VideoPurpose purpose)> rewardPopup;
  };

  VideoRewards(Balances& balances, Payees payees)
      : balances_(balances), payees_(std::move(payees)) {}

  // An asker records what its video is for, just before asking for it.
  void ask(VideoPurpose purpose);
  VideoPurpose pending() const { return purpose_; }
  // The box's video earned its reward; the box pays when the video closes.
  bool LevelReward1() const { return LevelReward1_; }

  // The pending video earned its reward: the hint panel's is paid at once,
  // the box's is marked for the close, a store video opens the popup. A
  // reward nobody asked for pays nothing.
  void doWatchVideoAction();
  // The video closed, failed to show or was never there: the purpose is
  // forgotten. True when the level-end box's video earned its reward first,
  // so the box pays its amount plus 5 now (`rewardadgiftfun`).
  bool videoClosed();
  // The box's reward is taken or left (claim, close, leaving the level).
  void clearBox();

 private:
  Balances& balances_;
  Payees payees_;
  VideoPurpose purpose_ = VideoPurpose::none;
  bool LevelReward1_ = false;
};

}  // namespace pelverine::economy

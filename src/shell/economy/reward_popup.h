#pragma once
// The video reward popup `rewardpop`: a small iron-bound chest whose lid
// stands open on a heap of 150 coins (step 1) or on one key (step 2), a
// store video's reward, taken only with its claim plaque `clm1`. It has no
// close: the claim is the one way out, and its veil keeps the store under
// it from asking for a second video while the first reward waits.

#include <cstdint>
#include <functional>
#include <memory>

#include "economy/video_rewards.h"
#include "platform/display/node.h"
#include "platform/display/text_field.h"
#include "platform/time/scheduler.h"
#include "shell/panels/coin_collect_clip.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {

inline constexpr const char* kRewardPopupSymbol = "shell_rewardpop";
inline constexpr const char* kRewardPopupName = "rewardpop";

class RewardPopup {
 public:
  // The popup hides this long after its coins or key reached the counter.
  static constexpr std::int64_t kHideDelayMs = 800;

  // `claim` pays the reward shown (`RewardAdFun`); `landed` runs when its
  // animation is over (`RCoinAnim`).
  struct Actions {
    std::function<void(bool keys)> claim;
    std::function<void()> landed;
  };

  RewardPopup(PanelParts parts, Actions actions);
  RewardPopup(const RewardPopup&) = delete;
  RewardPopup& operator=(const RewardPopup&) = delete;

  // `rewardPopVis`: shows the coins or keys step with its amount and the
  // balances, the claim ready. While a reward waits unclaimed it stays as
  // it is: a second reward does not replace the first.
  void show(bool keys, std::int32_t coins, double keyBalance);
  // The claim was paid: the plaque takes no more presses and the reward
  // flies to the counter; `landed` follows, then the popup hides.
  void claimed();
  void showBalances(std::int32_t coins, double keys);
  void hide();
  bool shown() const;
  bool waiting() const { return ready_; }  // shown with its claim not yet taken
  bool keys() const { return keys_; }

 private:
  void landed();

  PanelParts parts_;
  Actions actions_;
  display::Node& root_;
  // The popup's art, always there: the holder carries an empty node in its
  // place when the pack lacks it.
  display::Node& art_;
  display::TextField* xtxt = nullptr;
  display::TextField* txtCoins = nullptr;
  display::TextField* TtxtKey = nullptr;
  std::unique_ptr<CoinCollectClip> coin1;  // three coins to the coin plaque
  std::unique_ptr<CoinCollectClip> key1;   // the key to the key plaque
  bool ready_ = false;
  bool keys_ = false;
  time::TimerHandle hideLater_;
};

}  // namespace pelverine::shell

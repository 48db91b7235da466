#pragma once
// The level-end reward box `RewardBox`: an open strongbox on a hanging board
// that offers a share of the coins spent in the finished level, with the
// player's coins in a purse beside its claim plaque `clm`, a video plaque
// `watchAD` that offers 5 coins more for a rewarded video (its hourglass
// `pros` turning while the video is asked for), and a close ring
// `btnClose1` that leaves the reward for the level's next completion.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/display/node.h"
#include "platform/display/text_field.h"
#include "shell/kit/screen_kit.h"
#include "shell/panels/coin_collect_clip.h"
#include "shell/panels/waiting_mark.h"
#include "shell/promo/promo_slot.h"

namespace pelverine::shell {

inline constexpr const char* kRewardBoxSymbol = "shell_reward";
inline constexpr const char* kRewardBoxName = "RewardBox";
inline constexpr const char* kRewardClaimButton = "clm";
inline constexpr const char* kRewardCloseButton = "btnClose1";
inline constexpr const char* kRewardVideoButton = "watchAD";

class RewardBox {
 public:
  struct Actions {
    std::function<void()> claim;  // a press on `clm` (`newclaimrewardfun`)
    std::function<void()> close;  // a press on `btnClose1` (`cls_fun1`)
    std::function<void()> watch;  // a press on `watchAD` (`newwatchadfun`)
    // Fills the reward slot `promo_mc1`, then the exit slot `promo_mc`, at
    // each opening.
    std::function<void(PromoSlot& reward, PromoSlot& exit)> fillPromotions;
  };

  // Builds the box, hidden, into `layer`.
  RewardBox(ScreenParts parts, display::Node& layer, Actions actions);
  RewardBox(const RewardBox&) = delete;
  RewardBox& operator=(const RewardBox&) = delete;

  // `newrewardfun`: shows the box at rest with `offer` on its plate, the
  // offer with the video's addition (`r3`) on the video plaque and the
  // balance in its purse, its words in the current language, both ready.
  void show(std::int32_t offer, std::int32_t withVideo, std::int32_t balance);
  // The hourglass by the video plaque.
  void showWaiting(bool waiting);
  // The claim was paid: Claim shows its claimed step and takes no more
  // presses, and the coin flies to the purse; `landed` runs at its last step.
  void claimed(std::function<void()> landed);
  // The claimed coin is still on its way to the purse.
  bool claiming() const { return coinB && coinB->playing(); }
  void showBalance(std::int32_t balance);
  void hide();
  bool shown() const;
  PromoSlot& promo_mc1() { return *promo_mc1_; }
  PromoSlot& promo_mc() { return *promo_mc_; }

 private:
  void writeWords();
  void coinLanded();

  ScreenParts parts_;
  Actions actions_;
  display::Node* root_ = nullptr;
  display::Node* art_ = nullptr;
  display::Node* words_ = nullptr;
  display::TextField* r2 = nullptr;       // the amount offered
  display::TextField* r3 = nullptr;       // the amount with the video's addition
  display::TextField* coinTxt = nullptr;  // the balance
  display::TextField* claimLabel_ = nullptr;
  bool ready_ = false;  // Claim and close take presses
  // The coin's flight from the heap to the purse, silent: the claim rings.
  std::unique_ptr<CoinCollectClip> coinB;
  std::function<void()> landed_;
  std::unique_ptr<WaitingMark> pros;
  // Beside the board: the reward module's slot on the left, the exit
  // module's on the right.
  std::unique_ptr<PromoSlot> promo_mc1_;
  std::unique_ptr<PromoSlot> promo_mc_;
};

}  // namespace pelverine::shell

#pragma once
// The daily reward panel `Daily_Gift`: a hanging board with a row of five
// chests for coins and a row of five caskets for keys. The first of each row
// is ready at the opening; the coin chest pays the amount on its plaque and
// the casket one key, both flying into the counters at the board's foot.
// The close ring shows once the coins are taken. It also holds the store
// box's two notices and answers the title's entry with its automatic opening.

#include <array>
#include <functional>
#include <memory>

#include "economy/balances.h"
#include "economy/daily_reward.h"
#include "platform/display/clip.h"
#include "platform/display/node.h"
#include "platform/display/text_field.h"
#include "platform/time/scheduler.h"
#include "services/analytics/analytics.h"
#include "shell/economy/daily_notice.h"
#include "shell/kit/screen_kit.h"
#include "shell/panels/coin_collect_clip.h"
#include "shell/promo/promo_slot.h"

namespace pelverine::shell {

inline constexpr const char* kDailySymbol = "shell_daily";
inline constexpr const char* kDailyName = "Daily_Gift";

class DailyPanel {
 public:
  // `logDailyRewardAdEvent`, for a first slot claimed.
  using LogClaim = std::function<void(services::DailyCell)>;

  // Builds the panel and the notices, hidden, into `layer` and becomes what
  // the rules show; the slots and close ring are wired once, here.
  DailyPanel(ScreenParts parts, display::Node& layer, economy::DailyReward& rules,
             economy::Balances& balances, LogClaim log);
  ~DailyPanel();
  DailyPanel(const DailyPanel&) = delete;
  DailyPanel& operator=(const DailyPanel&) = delete;

  // Runs each time the panel has opened afresh, which shuts the gate.
  void setOpened(std::function<void()> opened) { opened_ = std::move(opened); }
  // Fills the reward slot `promo_mc1`, then the exit slot `promo_mc`, at
  // each opening.
  void setPromotions(std::function<void(PromoSlot& reward, PromoSlot& exit)> fill) {
    fillPromotions_ = std::move(fill);
  }
  PromoSlot& promo_mc1() { return *promo_mc1_; }
  PromoSlot& promo_mc() { return *promo_mc_; }
  // The rules opened the panel afresh: the amount, every slot's step, the
  // words in the current language and the balances; no close ring yet.
  void show();
  // The close ring: hides it; coins or a key still on their way land at once.
  void hide();
  bool shown() const;
  // The balances on the panel's counters, whichever screen it is over.
  void showBalances();

  // The title's entry: both notices back to rest, then the automatic opening.
  void titleEntry();
  // The store's daily box (`drpopupfun`), for the store's `dailybtn`.
  void drpopupfun() { rules_.drpopupfun(); }
  // The store's `drbox` indicator: step 2 while the gate is known open.
  int drboxStep() const { return rules_.gateKnownOpen() ? 2 : 1; }
  const economy::DailyReward& rules() const { return rules_; }
  DailyNotice& drpopup() { return *drpopup_; }
  DailyNotice& drpopup1() { return *drpopup1_; }

 private:
  void tap(bool keyRow, int n);
  void refresh();
  void landed();
  void writeWords();
  void showNote(bool shown);

  ScreenParts parts_;
  economy::DailyReward& rules_;
  economy::Balances& balances_;
  display::Node* root_ = nullptr;
  display::Node* art_ = nullptr;
  display::Node* words_ = nullptr;
  std::array<display::Clip*, economy::DailyReward::kSlots> c_{};  // `c1` .. `c5`
  std::array<display::Clip*, economy::DailyReward::kSlots> k_{};  // `k1` .. `k5`
  std::array<display::TextField*, economy::DailyReward::kSlots> cLabels_{};
  std::array<display::TextField*, economy::DailyReward::kSlots> kLabels_{};
  display::Clip* coinloader = nullptr;
  display::Clip* keyloader = nullptr;
  display::Node* btnClose = nullptr;
  display::Node* load1 = nullptr;
  display::Node* loadWords_ = nullptr;
  display::TextField* coinbox = nullptr;
  display::TextField* txtCoins = nullptr;
  display::TextField* txtKeys = nullptr;
  std::unique_ptr<CoinCollectClip> coin1;
  std::unique_ptr<CoinCollectClip> key1;
  time::TimerHandle note_;  // hides the loading note
  std::unique_ptr<DailyNotice> drpopup_;
  std::unique_ptr<DailyNotice> drpopup1_;
  economy::Balances::Counter counter_;
  std::function<void()> opened_;
  std::function<void(PromoSlot&, PromoSlot&)> fillPromotions_;
  std::unique_ptr<PromoSlot> promo_mc1_;
  std::unique_ptr<PromoSlot> promo_mc_;
};

}  // namespace pelverine::shell

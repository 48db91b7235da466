/*
 * Drives what surrounds one hosted level: the play-time charge, the popups and the reward at the
 * end. enterPage() stores the level number that completion and payment use later. Completion turns
 * the level's spending into an offer, and the claim or an earned video pays it through pay(),
 * after which a shown box closes on a timer. RewardClmCoins and reward_available together guard
 * the payment. The panels exist only after buildPanels(), so their pointers are tested before use.
 */
#include "shell/level_play.h"

#include <algorithm>
#include <utility>

#include "economy/video_rewards.h"
#include "host/level_completion.h"
#include "platform/runtime/callbacks.h"

namespace pelverine::shell {
namespace {

using runtime::ask;

}  // namespace

LevelPlay::LevelPlay(time::Scheduler& scheduler, host::MainStorage& main,
                     economy::Balances& balances, ShellSound& sound, HostedLevel level)
    : scheduler_(scheduler),
      main_(main),
      balances_(balances),
      sound_(sound),
      hosted_(std::move(level)),
      charge_(scheduler, balances, [this] {
        // These callbacks hold `this` while the panels, declared after charge_, are not yet
        // constructed, so none of them may run before the constructor is done.
        economy::ChargeView view;
        view.levelLoaded = [this] { return ask(hosted_.loaded); };
        view.level = [this] { return ssst; };
        view.levelLabel = [this] { return hosted_.stepLabel ? hosted_.stepLabel() : ""; };
        view.pauseShown = [this] { return pauseShown(); };
        view.showOutOfCoins = [this](bool shown) { showOutOfCoins(shown); };
        view.showLevelCoins = [this](std::int32_t) {
          if (hosted_.refreshCoins) hosted_.refreshCoins();
        };
        return view;
      }()) {}

void LevelPlay::showLevelCoins() {
  if (hosted_.refreshCoins) hosted_.refreshCoins();
}

// The balances may already be gone: the game takes them down before the shell.
LevelPlay::~LevelPlay() = default;

void LevelPlay::buildPanels(ScreenParts parts, display::Node& layer, LevelPanelActions actions) {
  actions_ = std::move(actions);
  pauseMc = std::make_unique<PausePopup>(
      parts, layer, [this] { resetpause(); }, actions_.pausePromotion);
  OutOfCoinsPopup::Actions coins;
  coins.store = [this] {
    if (actions_.store) actions_.store();
    sound_.ClickSoundFun();
  };
  coins.home = [this] {
    if (actions_.home) actions_.home();
    sound_.ClickSoundFun();
  };
  timeout_popup = std::make_unique<OutOfCoinsPopup>(parts, layer, std::move(coins));
  for (const economy::CounterPlace place :
       {economy::CounterPlace::LevelHud, economy::CounterPlace::LevelComplete}) {
    outOfCoinsCounters_.push_back(balances_.addCounter(
        place,
        [this](std::int32_t balance, double /*keys*/) {
          if (balance > 0) showOutOfCoins(false);
        },
        [this] { return outOfCoinsShown(); }));
  }
  RewardBox::Actions box;
  box.claim = [this] { newclaimrewardfun(); };
  box.close = [this] { cls_fun1(); };
  box.watch = [this] { newwatchadfun(); };
  box.fillPromotions = actions_.boxPromotions;
  RewardBox_ = std::make_unique<RewardBox>(parts, layer, std::move(box));
}

void LevelPlay::raise() {
  if (actions_.raise) actions_.raise();
}

void LevelPlay::enterPage(int level) {
  ssst = level;
  if (pauseMc) pauseMc->Pause_promo_init();
  charge_.stop();
  if (timeout_popup) timeout_popup->hide();
}

// Does not stop the charge itself; the charge can see the popup through pauseShown() in its view.
void LevelPlay::showPause() {
  if (!pauseMc) return;
  raise();
  pauseMc->show();
}

void LevelPlay::resetpause() {
  if (pauseMc) pauseMc->hide();
  if (hosted_.sounseting) hosted_.sounseting();
  sound_.ClickSoundFun();
  charge_.start();
}

bool LevelPlay::pauseShown() const { return pauseMc && pauseMc->shown(); }

void LevelPlay::showOutOfCoins(bool shown) {
  if (!timeout_popup) return;
  if (!shown) {
    timeout_popup->hide();
    return;
  }
  raise();
  timeout_popup->show();
}

void LevelPlay::leaving() {
  charge_.stop();
  congratsLater_.cancel();
  boxCloseLater_.cancel();
  if (pauseMc) pauseMc->hide();
  // A reward box or an out-of-coins popup left up would outlive the level it
  // belongs to and pay or leave for a level no longer there.
  if (RewardBox_) RewardBox_->hide();
  if (timeout_popup) timeout_popup->hide();
  // With the offer emptied, a video that reports back after the level was left pays nothing:
  // videoClosed(true) reaches rewardadgiftfun(), which returns at its first check.
  RewardClmCoins = 0;
  reward_available = false;
}

// A box that is not yet claimed stays up with its offer, so a video that takes the game away can
// still pay when it closes.
void LevelPlay::background() {
  charge_.stop();
  if (pauseMc) pauseMc->hide();
  congratsLater_.cancel();
  // A claimed box closes now, without its music: its coin stops wherever it
  // is in its flight, and the offer it paid is gone.
  if (boxCloseLater_.pending() || (RewardBox_ && RewardBox_->claiming())) {
    boxCloseLater_.cancel();
    if (RewardBox_) RewardBox_->hide();
    reward_available = false;
  }
}

void LevelPlay::resumed() {
  if (ask(hosted_.loaded) && !ask(actions_.storeShown)) charge_.start();
}

void LevelPlay::shared_object() {
  const int level = ssst;
  reward_available = host::rewardOffered(main_, level);
  // Must read the spending before clearSpent() wipes it. The first amount is widened before the
  // addition, so the sum is made in 64 bits.
  _numRewards = host::NumofRewardsGiven(static_cast<std::int64_t>(balances_.helpSpent(level)) +
                                        balances_.playSpent(level));
  // The replay of a level whose reward stays untaken earns from its own
  // spending only.
  balances_.clearSpent(level);
  host::recordCompletion(main_, level);
  // The level-complete panel's slot: offline while the reward is pending.
  if (actions_.completePromotion) actions_.completePromotion();
  if (reward_available) newrewardfun();
  // The handle is kept so that leaving() and background() can call the music off during the wait.
  congratsLater_ = scheduler_.after(kCongratsDelayMs, [this] { sound_.bgSoundFunCong(); });
}

void LevelPlay::newrewardfun() {
  // The offer has a floor, so a level finished without spending still pays. With a video bonus of
  // 5, an offer of 12 is shown as 12 and 17.
  RewardClmCoins = std::max(_numRewards, host::kLeastReward);
  if (!RewardBox_) return;
  raise();
  RewardBox_->show(RewardClmCoins, RewardClmCoins + economy::VIDEO_ADDON_COINS, balances_.coins());
}

void LevelPlay::newclaimrewardfun() {
  if (!reward_available || RewardClmCoins <= 0) return;
  // The offer is set to 0 before the payment starts, so a second tap, or a call made from within
  // pay(), finds nothing left.
  pay(std::exchange(RewardClmCoins, 0));
}

void LevelPlay::newwatchadfun() {
  // The offer is checked here but not taken: a video that fails leaves it in place for the plain
  // claim.
  if (!reward_available || RewardClmCoins <= 0) return;
  sound_.ClickSoundFun();
  if (RewardBox_) RewardBox_->showWaiting(true);
  if (actions_.watchVideo) actions_.watchVideo();
}

void LevelPlay::videoClosed(bool earned) {
  if (RewardBox_) RewardBox_->showWaiting(false);
  if (earned) rewardadgiftfun();
}

void LevelPlay::rewardadgiftfun() {
  if (!reward_available || RewardClmCoins <= 0) return;
  // From an offer of 12, the exchange yields 12 and leaves 0, and 17 is paid with a bonus of 5.
  pay(std::exchange(RewardClmCoins, 0) + economy::VIDEO_ADDON_COINS);
  if (actions_.videoRewardPaid) actions_.videoRewardPaid();
  sound_.bgSoundFunCong();
}

void LevelPlay::pay(std::int32_t paid) {
  balances_.addCoins(paid);
  host::markRewardTaken(main_, ssst);
  sound_.coinSound();
  balances_.updateCoins();
  if (actions_.rewardClaimed) actions_.rewardClaimed();
  // A shown box ends the offer later, through Addnewreward(). If it was closed while the video
  // ran, no such callback follows, so the flag is cleared here.
  if (RewardBox_ && RewardBox_->shown()) {
    RewardBox_->claimed([this] { Addnewreward(); });
  } else {
    reward_available = false;
  }
}

void LevelPlay::Addnewreward() {
  if (RewardBox_) RewardBox_->showBalance(balances_.coins());
  boxCloseLater_ = scheduler_.after(kBoxCloseDelayMs, [this] {
    // Cleared before the promotion is filled, because the level-complete slot stays offline while
    // a reward is pending.
    reward_available = false;
    // The exit module moves back from the box into the level-complete panel.
    if (actions_.completePromotion) actions_.completePromotion();
    if (RewardBox_) RewardBox_->hide();
    sound_.bgSoundFunCong();
  });
}

// Leaves the offer and its flag as they are and does not mark the reward taken, so a video already
// under way can still pay.
void LevelPlay::cls_fun1() {
  sound_.ClickSoundFun();
  if (RewardBox_) RewardBox_->hide();
}

bool LevelPlay::rewardBoxShown() const { return RewardBox_ && RewardBox_->shown(); }

bool LevelPlay::outOfCoinsShown() const { return timeout_popup && timeout_popup->shown(); }

}  // namespace pelverine::shell

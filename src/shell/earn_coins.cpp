/*
 * Runs the coin and key store and takes a rewarded video from request to credit. Outside buttons
 * and the panel's own tabs all end in open, which informs visit_ and shows the panel. A video
 * starts in askVideo; its outcome comes back through doWatchVideoAction and videoClosed to
 * videos_, whose callback raises the reward popup, and claiming there credits the balances. The
 * counter registered in the constructor carries balance changes to the panel.
 */
#include "shell/earn_coins.h"

#include "economy/play_time_charge.h"
#include "platform/runtime/callbacks.h"

namespace pelverine::shell {
namespace {

using runtime::ask;
using runtime::run;

}  // namespace

EarnCoins::EarnCoins(PanelParts parts, host::MainStorage& main, economy::Balances& balances,
                     LevelPlay& play, StoreLevelView level)
    : parts_(std::move(parts)),
      main_(main),
      balances_(balances),
      play_(play),
      level_(std::move(level)),
      visit_(balances, play.charge()),
      videos_(balances, {[this] { return play_.rewardBoxShown(); },
                         [this](economy::VideoPurpose purpose) { rewardPopVis(purpose); }}) {
  StorePanel::Actions store;
  // A tab press goes through the full open, so visit_ can be opened again with no close between,
  // and its reason becomes JUST_EARN_COINS whatever the store was first opened for.
  store.coinsTab = [this] { earnCoins(economy::JUST_EARN_COINS); };
  store.keysTab = [this] {
    run(doors_.outerfalse);
    earnCoins2(economy::JUST_EARN_COINS);
  };
  store.video = [this] {
    // The tab is read when the button is pressed, so the reward follows the tab then showing:
    // storeCoins on the coins tab, storeKeys otherwise.
    askVideo(visit_.tab() == economy::StoreTab::coins ? economy::VideoPurpose::storeCoins
                                                      : economy::VideoPurpose::storeKeys);
  };
  store.close = [this] { close(); };
  store.wheel = [this] { run(doors_.spin_fun); };
  store.invite = [this] { run(doors_.invitepopuptrue); };
  store.dailyBox = [this] { run(doors_.drpopupfun); };
  // The panel clicks before each of its controls.
  store.gift = [this] { offerGift(); };
  mcEarnCoins = std::make_unique<StorePanel>(parts_, std::move(store));
  RewardPopup::Actions popup;
  popup.claim = [this](bool keys) { RewardAdFun(keys); };
  popup.landed = [this] { RCoinAnim(); };
  rewardpop = std::make_unique<RewardPopup>(parts_, std::move(popup));
  mcGiftNotFound = std::make_unique<GiftNotice>(parts_);
  // Registered last, since the callback goes straight to mcEarnCoins, which has to exist before a
  // balance can be shown.
  counter_ =
      balances_.addCounter(economy::CounterPlace::Store,
                           [this](std::int32_t coins, double keys) { showBalances(coins, keys); });
}

EarnCoins::~EarnCoins() = default;

bool EarnCoins::levelLoaded() const { return ask(level_.loaded); }

void EarnCoins::click() { run(parts_.click); }

void EarnCoins::earnCoins(int reason) { open(economy::StoreTab::coins, reason); }

void EarnCoins::earnCoins2(int reason) { open(economy::StoreTab::keys, reason); }

void EarnCoins::open(economy::StoreTab tab, int reason) {
  run(level_.raise);
  visit_.open(tab, reason, levelLoaded());
  mcEarnCoins->show(tab);
  if (tab == economy::StoreTab::coins) {
    mcEarnCoins->showDailyLit(ask(doors_.gift_Timer_checked));
  }
  showBalances(balances_.coins(), balances_.keys());
}

void EarnCoins::close() {
  mcEarnCoins->hide();
  visit_.close(levelLoaded());
  // stepLabel may be unset, so it is tested before it is called; outertrue runs only with a level
  // loaded and standing at "end".
  if (levelLoaded() && level_.stepLabel && level_.stepLabel() == "end") run(doors_.outertrue);
  showBalances(balances_.coins(), balances_.keys());
}

void EarnCoins::onEarnFun() { openByButton(economy::StoreTab::coins, Clears::nothing); }

void EarnCoins::onEarnFun2() { openByButton(economy::StoreTab::keys, Clears::newRelease); }

void EarnCoins::onEarnFun4() { openByButton(economy::StoreTab::keys, Clears::nothing); }

void EarnCoins::earnfun() { openByButton(economy::StoreTab::coins, Clears::hintMarkers); }

void EarnCoins::onEarnFunF() { openByButton(economy::StoreTab::coins, Clears::newRelease); }

// The order around the click differs by case: outerfalse runs before it, the hint markers go after
// it, and both come before the store opens. onEarnFunF thus gives outerfalse, click, open; earnfun
// gives click, hideHints, open.
void EarnCoins::openByButton(economy::StoreTab tab, Clears clears) {
  if (clears == Clears::newRelease) run(doors_.outerfalse);
  click();
  if (clears == Clears::hintMarkers) run(level_.hideHints);
  open(tab, economy::JUST_EARN_COINS);
}

void EarnCoins::askVideo(economy::VideoPurpose purpose) {
  // The reward popup's veil keeps the store's video button out of reach
  // while a reward waits; this is the same rule for every other asker.
  if (rewardpop->waiting()) return;
  // The purpose and the waiting sign are set before the ad is requested. Were the ad to close
  // within that call, videoClosed would already have a request to settle, and the sign would not
  // be switched on after it.
  videos_.ask(purpose);
  mcEarnCoins->showWaiting(true);
  run(doors_.displayIncentivizedAd);
}

void EarnCoins::doWatchVideoAction() { videos_.doWatchVideoAction(); }

void EarnCoins::videoClosed() {
  mcEarnCoins->showWaiting(false);
  // videos_ settles the request first, and level play is then told its result.
  play_.videoClosed(videos_.videoClosed());
}

void EarnCoins::rewardPopVis(economy::VideoPurpose purpose) {
  run(level_.raise);
  // Only storeKeys shows the popup as keys; any other purpose shows it as coins.
  rewardpop->show(purpose == economy::VideoPurpose::storeKeys, balances_.coins(), balances_.keys());
}

// The credit is made here, at the claim, and not when the popup's animation lands. RCoinAnim adds
// nothing and only refreshes the figures, so it can run again without paying twice.
void EarnCoins::RewardAdFun(bool keys) {
  if (keys) {
    balances_.addKeys(economy::WATCH_VIDEO_KEYS);
  } else {
    balances_.addCoins(economy::WATCH_VIDEO_COINS);
  }
  balances_.updateCoins();
  rewardpop->claimed();
}

void EarnCoins::RCoinAnim() {
  balances_.updateCoins();
  rewardpop->showBalances(balances_.coins(), balances_.keys());
}

void EarnCoins::DailyGift() {
  // The click belongs here because offerGift makes none; the store's gift button calls offerGift
  // directly, its panel having clicked already.
  click();
  offerGift();
}

void EarnCoins::offerGift() {
  // Only a record of an earlier edition holds a waiting gift, and then the
  // tap does nothing: no gift is ever given in this edition.
  if (main_.fields().isGiftBoxAvaiable) return;
  run(level_.raise);
  mcGiftNotFound->show();
}

void EarnCoins::InitDailyBonus(display::Node* bonus, StoreScreen screen) {
  wireControl(bonus, display::EventType::Click, [this] { DailyGift(); });
  // Level select hides the button while the record holds a waiting gift, as a tap would do nothing
  // then; on other screens its visibility is left alone.
  if (bonus != nullptr && screen == StoreScreen::levelSelect) {
    bonus->setVisible(!main_.fields().isGiftBoxAvaiable);
  }
}

void EarnCoins::enterScreen(display::Node* coins, display::Node* keys, StoreScreen screen,
                            display::Node* bonus) {
  // Drops a waiting sign left over from a video asked for on an earlier screen.
  mcEarnCoins->showWaiting(false);
  wireControl(coins, display::EventType::Press, [this] { onEarnFun(); });
  // The screen is captured by value because the press comes after this call has returned. The
  // title's button also runs outerfalse; the other screens' does not.
  wireControl(keys, display::EventType::Press, [this, screen] {
    if (screen == StoreScreen::title) {
      onEarnFun2();
    } else {
      onEarnFun4();
    }
  });
  InitDailyBonus(bonus, screen);
}

void EarnCoins::showBalances(std::int32_t coins, double keys) {
  mcEarnCoins->showBalances(coins, keys);
}

}  // namespace pelverine::shell

#include "shell/ad_mediation.h"

#include <utility>

#include "platform/runtime/callbacks.h"

namespace pelverine::shell {
namespace {

using runtime::ask;
using runtime::run;

}  // namespace

AdMediation::AdMediation(time::Scheduler& scheduler, services::ads::AdService* service,
                         std::string applicationKey, AdShell shell,
                         std::function<std::unique_ptr<AdLoadOverlay>()> overlay)
    : scheduler_(scheduler),
      service_(service),
      applicationKey_(std::move(applicationKey)),
      shell_(std::move(shell)),
      makeOverlay_(std::move(overlay)) {}

AdMediation::~AdMediation() = default;

void AdMediation::InitAdMediation() {
  // Where the service is unsupported nothing is installed, and no ad shows.
  if (initialised_ || !supported()) return;
  initialised_ = true;
  service_->init(applicationKey_);
  InitInterstitials();
  InitRewardedVideo();
}

void AdMediation::InitInterstitials() {
  services::ads::InterstitialEvents events;
  events.loadFailed = [this] { onInterstitialAdLoadFailed(); };
  events.opened = [this] { onInterstitialAdOpened(); };
  events.showSucceeded = [this] { onInterstitialAdShowSucceeded(); };
  events.closed = [this] { onInterstitialAdClosed(); };
  events.showFailed = [this] { onInterstitialAdShowFailed(); };
  service_->setInterstitialEvents(std::move(events));
  LoadInterstitial();
}

void AdMediation::InitRewardedVideo() {
  services::ads::RewardedVideoEvents events;
  events.opened = [this] { onRewardedVideoAdOpened(); };
  events.rewarded = [this] { onRewardedVideoAdRewarded(); };
  events.closed = [this] { onRewardedVideoAdClosed(); };
  events.showFailed = [this] { onRewardedVideoAdShowFailed(); };
  service_->setRewardedVideoEvents(std::move(events));
}

void AdMediation::LoadInterstitial() {
  if (initialised_) service_->loadInterstitial();
}

void AdMediation::ShowInterstitial() {
  // The sound stops only when an ad opens (deActivate): an attempt that
  // shows nothing leaves the music playing.
  if (initialised_) service_->showInterstitial();
}

void AdMediation::gamePageEntered() {
  if (!myTimer.pending()) myTimer = scheduler_.every(timeItration, [this] { ShowTimeBasedAds(); });
  if (ask(shell_.initialLevelLoaded)) ShowInterstitial();
}

void AdMediation::ShowTimeBasedAds() {
  // Away, under an open ad or with no level the minute does not count.
  if (ask(shell_.inBackground) || !ask(shell_.levelLoaded)) return;
  ++ads_count;
  if (ads_count < adShowCount) return;
  if (initialised_ && service_->isInterstitialReady()) {
    showAdPopUp(true);
  }
  // Not cancelled when the level is left meanwhile.
  timedShow_ = scheduler_.after(kTimedShowDelayMs, [this] { ShowInterstitial(); });
}

void AdMediation::showAdPopUp(bool show) {
  if (!show) {
    adloadCloseFun();
    return;
  }
  if (!adload && makeOverlay_) adload = makeOverlay_();
  if (adload) adload->show();
}

void AdMediation::adloadCloseFun() {
  if (!adload && makeOverlay_) adload = makeOverlay_();
  if (adload) adload->hide();
}

void AdMediation::onInterstitialAdLoadFailed() {
  run(shell_.logFullVideoRequestFailed);
  // Hidden whether or not a level is still loaded: a player who left within
  // the wait would otherwise keep it for good.
  adloadCloseFun();
}

void AdMediation::onInterstitialAdOpened() {
  run(shell_.logFullVideoSuccessEvent);
  // Pausing stops every sound: only an ad that opens silences the game.
  run(shell_.deActivate);
}

void AdMediation::onInterstitialAdShowSucceeded() { run(shell_.deActivate); }

void AdMediation::onInterstitialAdClosed() {
  run(shell_.continueFun);
  ads_count = 0;
  adloadCloseFun();
  LoadInterstitial();
}

void AdMediation::onInterstitialAdShowFailed() { adloadCloseFun(); }

void AdMediation::displayIncentivizedAd() {
  if (ask(shell_.onScreens) && askers_.storeSpinner) askers_.storeSpinner(true);
  ShowRewardedVideo();
}

void AdMediation::ShowRewardedVideo() {
  // No video, no message: the request is not kept.
  if (initialised_ && service_->isRewardedVideoAvailable()) service_->showRewardedVideo();
}

void AdMediation::hideVideoAskers() {
  if (!ask(shell_.onScreens)) return;
  if (askers_.storeSpinner) askers_.storeSpinner(false);
  run(askers_.hideHintPanel);
}

void AdMediation::onRewardedVideoAdOpened() {
  hideVideoAskers();
  run(shell_.deActivate);
}

void AdMediation::onRewardedVideoAdRewarded() { run(askers_.doWatchVideoAction); }

void AdMediation::onRewardedVideoAdClosed() {
  ads_count = 0;
  if (ask(askers_.rewardBoxEarned)) run(askers_.rewardadgiftfun);
  run(askers_.videoEnded);
  hideVideoAskers();
  run(shell_.continueFun);
}

void AdMediation::onRewardedVideoAdShowFailed() {
  if (ask(shell_.onScreens) && askers_.storeSpinner) askers_.storeSpinner(false);
  run(askers_.videoEnded);
}

}  // namespace pelverine::shell

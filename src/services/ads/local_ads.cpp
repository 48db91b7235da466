/*
 * Answers ad requests with timers in place of a network: a request checks the state flags at once
 * and queues its events through later(), so the scheduler delivers them. A show claims showing_,
 * opens the card from a timer, counts down in tick() and ends in leave(). showing_ stays set until
 * the queued close runs, which keeps a second card from opening meanwhile.
 */
#include "services/ads/local_ads.h"

#include <algorithm>
#include <utility>

namespace pelverine::services::ads {

LocalAds::LocalAds(time::Scheduler& scheduler, AdCardScreen& screen, LocalAdsOptions options,
                   std::function<void()> activated)
    : scheduler_(scheduler), screen_(screen), options_(options), activated_(std::move(activated)) {}

void LocalAds::fire(const std::function<void()>& event) {
  if (event) event();
}

void LocalAds::later(std::int64_t ms, std::function<void()> event) {
  std::erase_if(answers_, [](const time::TimerHandle& handle) { return !handle.pending(); });
  // The handle is stored because dropping it would cancel the timer. Answers still waiting are
  // cancelled with this object for the same reason, so the this they capture is not used after it.
  answers_.push_back(scheduler_.after(ms, std::move(event)));
}

void LocalAds::init(const std::string&) {
  // The stand-in needs no key: it shows only the game's own card.
  if (initialised_) return;
  initialised_ = true;
  later(0, [this] {
    if (video_.availabilityChanged) video_.availabilityChanged(true);
  });
}

void LocalAds::setInterstitialEvents(InterstitialEvents events) {
  interstitial_ = std::move(events);
}

void LocalAds::setRewardedVideoEvents(RewardedVideoEvents events) { video_ = std::move(events); }

void LocalAds::loadInterstitial() {
  if (!initialised_ || !options_.interstitials) {
    later(0, [this] { fire(interstitial_.loadFailed); });
    return;
  }
  // One loaded interstitial is kept; asking again while one loads or waits
  // changes nothing.
  if (loading_ || interstitialReady_) return;
  loading_ = true;
  later(options_.loadMs, [this] {
    loading_ = false;
    interstitialReady_ = true;
    fire(interstitial_.ready);
  });
}

void LocalAds::showInterstitial() {
  if (!interstitialReady_ || showing_) {
    later(0, [this] { fire(interstitial_.showFailed); });
    return;
  }
  // Used up at the request, not at the close, so a new load is accepted while this card is still
  // up.
  interstitialReady_ = false;
  showing_ = true;
  later(0, [this] {
    openCard(AdKind::Interstitial, options_.interstitialSeconds);
    fire(interstitial_.opened);
    fire(interstitial_.showSucceeded);
  });
}

void LocalAds::showRewardedVideo() {
  if (!initialised_ || showing_) {
    later(0, [this] { fire(video_.showFailed); });
    return;
  }
  showing_ = true;
  later(0, [this] {
    openCard(AdKind::RewardedVideo, options_.videoSeconds);
    fire(video_.opened);
  });
}

void LocalAds::openCard(AdKind kind, int seconds) {
  kind_ = kind;
  secondsLeft_ = std::max(seconds, 0);
  screen_.open(kind, secondsLeft_, [this] { leave(); });
  countdown_ = scheduler_.every(kSecondMs, [this] { tick(); });
}

void LocalAds::tick() {
  if (secondsLeft_ <= 0) return;
  --secondsLeft_;
  screen_.countdown(secondsLeft_);
  if (secondsLeft_ > 0) return;
  // With 5 seconds the ticks show 4, 3, 2, 1 and 0; the fifth stops the timer from inside its own
  // callback, which still runs on to the reward.
  countdown_.cancel();
  // Watched to the end: the reward is earned now, before any close.
  if (kind_ == AdKind::RewardedVideo) fire(video_.rewarded);
}

void LocalAds::leave() {
  if (!showing_) return;
  // A video left before its countdown ran out earns nothing.
  countdown_.cancel();
  screen_.close();
  const AdKind kind = kind_;
  later(0, [this, kind] {
    // Cleared before the events go out, so a closed or activated handler can ask for the next show
    // at once.
    showing_ = false;
    fire(kind == AdKind::RewardedVideo ? video_.closed : interstitial_.closed);
    if (activated_) activated_();
  });
}

}  // namespace pelverine::services::ads

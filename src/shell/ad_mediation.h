#pragma once
// The shell's ad mediation: interstitials shown by the shell's own rules (at
// game-page entry, from the ad timer, on play again) and rewarded videos
// asked for by the economy's buttons through one entry. Every ad pauses the
// game through the shell's deactivate and resumes it through its continue;
// without the service, a ready ad or a network the game simply goes on.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/time/scheduler.h"
#include "services/ads/ad_service.h"
#include "shell/panels/ad_load_overlay.h"

namespace pelverine::shell {

// What the mediation asks of the rest of the shell; every member may be
// left empty.
struct AdShell {
  // A level is loaded on the game page.
  std::function<bool()> levelLoaded;
  // `_isAppInBackground`: set from deActivate until Activate, an open ad too.
  std::function<bool()> inBackground;
  // The title, level select or game page shows (shell steps 10 to 12).
  std::function<bool()> onScreens;
  // `initial_level_loaded`: a level has finished loading on this installation.
  std::function<bool()> initialLevelLoaded;
  std::function<void()> deActivate;
  std::function<void()> continueFun;
  // The analytics events of an interstitial that opened, and of one that
  // failed to load.
  std::function<void()> logFullVideoSuccessEvent;
  std::function<void()> logFullVideoRequestFailed;
};

// What the askers of a rewarded video hand the mediation, once they exist.
struct VideoAskers {
  // The store's spinner `pros1`: shown and played from its second step, or
  // hidden on its first.
  std::function<void(bool turning)> storeSpinner;
  // The paid-hint panel `mcHint11PuzzleContainer`: hidden when a video opens.
  std::function<void()> hideHintPanel;
  // The payout router `doWatchVideoAction`: pays for whatever asked.
  std::function<void()> doWatchVideoAction;
  // The level-end reward box is shown and the router marked its reward as
  // earned (`LevelReward1`), and the box's claim after its video.
  std::function<bool()> rewardBoxEarned;
  std::function<void()> rewardadgiftfun;
  // The video closed or failed to show: the askers forget what it was for.
  std::function<void()> videoEnded;
};

class AdMediation {
 public:
  // The ad timer's period (`timeItration`), and the counted ticks from which
  // a tick tries an interstitial (`adShowCount`).
  static constexpr std::int64_t timeItration = 60000;
  static constexpr std::int32_t adShowCount = 10;
  // A timed interstitial follows its waiting overlay after this long.
  static constexpr std::int64_t kTimedShowDelayMs = 2000;

  // `service` may be null: the device has no ad service then. `overlay`
  // builds the waiting overlay the first time it is needed.
  AdMediation(time::Scheduler& scheduler, services::ads::AdService* service,
              std::string applicationKey, AdShell shell,
              std::function<std::unique_ptr<AdLoadOverlay>()> overlay);
  ~AdMediation();
  AdMediation(const AdMediation&) = delete;
  AdMediation& operator=(const AdMediation&) = delete;

  // Each asker sets its own members, once it exists.
  VideoAskers& askers() { return askers_; }

  // At the start-up step "purchase": the service starts for both formats
  // and one interstitial is asked for.
  void InitAdMediation();
  void LoadInterstitial();
  // The service is supported and holds no interstitial ready to show.
  bool interstitialMissing() const { return supported() && !service_->isInterstitialReady(); }
  // Asks the service to show an interstitial, ready or not; never waits.
  void ShowInterstitial();
  // The game page is entered: the ad timer starts (once), and from the
  // second level load of the installation on an interstitial is asked for.
  void gamePageEntered();
  // The level-complete panel's play again, after the level was reset.
  void Lplayagnfn() { ShowInterstitial(); }
  // The one entry for a rewarded video; the asker has recorded its purpose.
  void displayIncentivizedAd();
  void ShowRewardedVideo();

  // The waiting overlay `AdLoadMc`, shown at its waiting step or hidden.
  void showAdPopUp(bool show);
  void adloadCloseFun();
  bool overlayShown() const { return adload && adload->shown(); }

  std::int32_t adsCount() const { return ads_count; }
  bool timerRunning() const { return myTimer.pending(); }

 private:
  void InitInterstitials();
  void InitRewardedVideo();
  void ShowTimeBasedAds();
  // The interstitial's events.
  void onInterstitialAdLoadFailed();
  void onInterstitialAdOpened();
  void onInterstitialAdShowSucceeded();
  void onInterstitialAdClosed();
  void onInterstitialAdShowFailed();
  // The rewarded video's events.
  void onRewardedVideoAdOpened();
  void onRewardedVideoAdRewarded();
  void onRewardedVideoAdClosed();
  void onRewardedVideoAdShowFailed();
  // The store's spinner stops and the hint panel goes, on the screens.
  void hideVideoAskers();
  bool supported() const { return service_ != nullptr && service_->supported(); }

  time::Scheduler& scheduler_;
  services::ads::AdService* service_;
  std::string applicationKey_;
  AdShell shell_;
  VideoAskers askers_;
  std::function<std::unique_ptr<AdLoadOverlay>()> makeOverlay_;
  bool initialised_ = false;
  time::TimerHandle myTimer;              // the ad timer; never stopped once started
  time::TimerHandle timedShow_;           // a timed interstitial after its overlay
  std::int32_t ads_count = 0;             // ticks counted since the last ad closed
  std::unique_ptr<AdLoadOverlay> adload;  // created on first use
};

}  // namespace pelverine::shell

#pragma once
// The ad-mediation service as the shell uses it: initialise once with the
// application key for both formats, then load, test and show interstitials
// and test and show rewarded videos. Every answer comes back later, on the
// one thread, through the events the shell installs; none arrives inside the
// call that asked for it.

#include <functional>
#include <string>

namespace pelverine::services::ads {

// What an interstitial reports. Unset events are ignored.
struct InterstitialEvents {
  std::function<void()> ready;
  std::function<void()> loadFailed;
  std::function<void()> opened;
  std::function<void()> closed;
  std::function<void()> showSucceeded;
  std::function<void()> showFailed;
  std::function<void()> clicked;
};

// What a rewarded video reports. `rewarded` comes only when the player has
// watched long enough, and always before `closed`.
struct RewardedVideoEvents {
  std::function<void()> opened;
  std::function<void()> closed;
  std::function<void(bool available)> availabilityChanged;
  std::function<void()> rewarded;
  std::function<void()> showFailed;
  std::function<void()> clicked;
};

class AdService {
 public:
  virtual ~AdService() = default;

  // False where the device has no ad service: nothing is initialised then,
  // and every readiness test says no.
  virtual bool supported() const = 0;
  // Starts the service for rewarded videos and interstitials.
  virtual void init(const std::string& applicationKey) = 0;
  virtual void setInterstitialEvents(InterstitialEvents events) = 0;
  virtual void setRewardedVideoEvents(RewardedVideoEvents events) = 0;

  virtual void loadInterstitial() = 0;
  virtual bool isInterstitialReady() const = 0;
  // Shows the interstitial loaded last; without one it reports a failed show.
  virtual void showInterstitial() = 0;

  virtual bool isRewardedVideoAvailable() const = 0;
  virtual void showRewardedVideo() = 0;
};

}  // namespace pelverine::services::ads

#pragma once
// The ad service of a desktop build, where no ad network is connected: it
// stands in for one with a placeholder card of the game's own, so that every
// feature that needs an ad can be used. It always has a rewarded video; it has
// interstitials only when the settings turn them on. Like a real network it
// answers later, through the scheduler, never inside the asking call, and
// once a card is closed it hands the application back to the front.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/time/scheduler.h"
#include "services/ads/ad_service.h"

namespace pelverine::services::ads {

enum class AdKind { Interstitial, RewardedVideo };

// Where the stand-in shows its card; the shell draws it.
class AdCardScreen {
 public:
  virtual ~AdCardScreen() = default;
  // Puts the card up over everything with `seconds` on its countdown.
  // `leave` runs when the player closes it, at whatever point.
  virtual void open(AdKind kind, int seconds, std::function<void()> leave) = 0;
  // A second has passed; at 0 the card offers its close button.
  virtual void countdown(int secondsLeft) = 0;
  virtual void close() = 0;
};

struct LocalAdsOptions {
  bool interstitials = false;  // the settings' switch
  std::int64_t loadMs = 1500;  // how long an interstitial takes to load
  int interstitialSeconds = 3;
  int videoSeconds = 5;  // watched this long, a video earns its reward
};

class LocalAds final : public AdService {
 public:
  static constexpr std::int64_t kSecondMs = 1000;

  // `activated` is the application's activate event, sent after every card
  // is closed, as the platform does when an ad hands the screen back.
  LocalAds(time::Scheduler& scheduler, AdCardScreen& screen, LocalAdsOptions options,
           std::function<void()> activated);
  LocalAds(const LocalAds&) = delete;
  LocalAds& operator=(const LocalAds&) = delete;

  bool supported() const override { return true; }
  void init(const std::string& applicationKey) override;
  void setInterstitialEvents(InterstitialEvents events) override;
  void setRewardedVideoEvents(RewardedVideoEvents events) override;
  void loadInterstitial() override;
  bool isInterstitialReady() const override { return interstitialReady_; }
  void showInterstitial() override;
  bool isRewardedVideoAvailable() const override { return initialised_; }
  void showRewardedVideo() override;

 private:
  // Runs `event` on a later turn of the loop.
  void later(std::int64_t ms, std::function<void()> event);
  void openCard(AdKind kind, int seconds);
  void tick();
  void leave();
  static void fire(const std::function<void()>& event);

  time::Scheduler& scheduler_;
  AdCardScreen& screen_;
  LocalAdsOptions options_;
  std::function<void()> activated_;
  InterstitialEvents interstitial_;
  RewardedVideoEvents video_;
  bool initialised_ = false;
  bool loading_ = false;
  bool interstitialReady_ = false;
  bool showing_ = false;
  AdKind kind_ = AdKind::Interstitial;
  int secondsLeft_ = 0;
  time::TimerHandle countdown_;
  std::vector<time::TimerHandle> answers_;  // events still to be sent
};

}  // namespace pelverine::services::ads

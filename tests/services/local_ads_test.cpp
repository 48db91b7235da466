// The local ad stand-in: what each format reports, in which order, and that
// no answer comes inside the call that asked for it.
#include "services/ads/local_ads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pelverine::services::ads {
namespace {

// Records what the card was asked to show, and lets the test close it.
struct CardRecorder final : AdCardScreen {
  void open(AdKind, int seconds, std::function<void()> closeAction) override {
    up = true;
    shownSeconds = seconds;
    leave = std::move(closeAction);
  }
  void countdown(int secondsLeft) override { shownSeconds = secondsLeft; }
  void close() override { up = false; }

  bool up = false;
  int shownSeconds = -1;
  std::function<void()> leave;
};

struct Fixture {
  explicit Fixture(bool interstitials) {
    LocalAdsOptions options;
    options.interstitials = interstitials;
    ads = std::make_unique<LocalAds>(scheduler, card, options,
                                     [this] { events.push_back("activate"); });
    InterstitialEvents inter;
    inter.ready = [this] { events.push_back("ready"); };
    inter.loadFailed = [this] { events.push_back("load failed"); };
    inter.opened = [this] { events.push_back("opened"); };
    inter.showSucceeded = [this] { events.push_back("show succeeded"); };
    inter.closed = [this] { events.push_back("closed"); };
    inter.showFailed = [this] { events.push_back("show failed"); };
    ads->setInterstitialEvents(inter);
    RewardedVideoEvents video;
    video.opened = [this] { events.push_back("video opened"); };
    video.rewarded = [this] { events.push_back("rewarded"); };
    video.closed = [this] { events.push_back("video closed"); };
    video.showFailed = [this] { events.push_back("video show failed"); };
    ads->setRewardedVideoEvents(video);
    ads->init("");
  }
  // Moves the clock in small steps, as the main loop would, so that every
  // second of a countdown is seen.
  void pass(std::int64_t ms) {
    constexpr std::int64_t kStepMs = 100;
    do {
      const std::int64_t step = std::min(ms, kStepMs);
      clock.advance(step);
      scheduler.runDue(clock.nowMs());
      ms -= step;
    } while (ms > 0);
  }
  // Leaves the card and lets the answers arrive.
  void leave() {
    ASSERT_TRUE(card.leave);
    card.leave();
    pass(0);
  }

  time::ManualClock clock{0};
  time::Scheduler scheduler{clock};
  CardRecorder card;
  std::unique_ptr<LocalAds> ads;
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST(LocalAds, AVideoWatchedToItsEndIsRewardedBeforeItClosesAndHandsTheScreenBack) {
  Fixture f(false);
  f.pass(0);
  ASSERT_TRUE(f.ads->isRewardedVideoAvailable());
  f.ads->showRewardedVideo();
  EXPECT_TRUE(f.events.empty()) << "answered inside the call";
  EXPECT_FALSE(f.card.up);
  f.pass(0);
  EXPECT_TRUE(f.card.up);
  f.pass(LocalAds::kSecondMs * LocalAdsOptions{}.videoSeconds);
  EXPECT_EQ(f.card.shownSeconds, 0);
  f.leave();
  EXPECT_FALSE(f.card.up);
  EXPECT_EQ(f.events, (Events{"video opened", "rewarded", "video closed", "activate"}));
}

TEST(LocalAds, AVideoLeftBeforeItsEndEarnsNothing) {
  Fixture f(false);
  f.ads->showRewardedVideo();
  f.pass(LocalAds::kSecondMs * (LocalAdsOptions{}.videoSeconds - 1));
  f.leave();
  // Time running on after the close earns nothing either.
  f.pass(LocalAds::kSecondMs * 10);
  EXPECT_EQ(f.events, (Events{"video opened", "video closed", "activate"}));
  // A second video while one shows fails, and the first still pays.
  f.events.clear();
  f.ads->showRewardedVideo();
  f.ads->showRewardedVideo();
  f.pass(0);
  EXPECT_EQ(f.events, (Events{"video opened", "video show failed"}));
}

TEST(LocalAds, InterstitialsLoadShowAndCloseOnlyWhenTheSettingsTurnThemOn) {
  Fixture on(true);
  on.ads->loadInterstitial();
  EXPECT_FALSE(on.ads->isInterstitialReady());
  on.pass(LocalAdsOptions{}.loadMs);
  ASSERT_TRUE(on.ads->isInterstitialReady());
  on.ads->showInterstitial();
  EXPECT_EQ(on.events, Events{"ready"});
  on.pass(0);
  EXPECT_FALSE(on.ads->isInterstitialReady()) << "one load shows once";
  on.pass(LocalAds::kSecondMs * LocalAdsOptions{}.interstitialSeconds);
  on.leave();
  EXPECT_EQ(on.events, (Events{"ready", "opened", "show succeeded", "closed", "activate"}));

  Fixture off(false);
  off.ads->loadInterstitial();
  off.ads->showInterstitial();
  EXPECT_TRUE(off.events.empty());
  off.pass(LocalAdsOptions{}.loadMs);
  EXPECT_FALSE(off.ads->isInterstitialReady());
  EXPECT_EQ(off.events, (Events{"load failed", "show failed"}));
  EXPECT_FALSE(off.card.up);
}

}  // namespace
}  // namespace pelverine::services::ads

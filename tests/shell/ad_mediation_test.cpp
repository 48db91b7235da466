// The shell's ad mediation over the local ad stand-in on a manual clock: when
// the ad timer counts, when an interstitial is tried, what a video pays, and
// that the game comes back after every ad.
#include "shell/ad_mediation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "services/ads/local_ads.h"

namespace pelverine::shell {
namespace {

using services::ads::AdKind;
using services::ads::LocalAds;
using services::ads::LocalAdsOptions;

// Stands in for the ad's screen: it records whether an ad is up and keeps the close action handed
// to open, so a test can end the ad by calling leave.
struct Card final : services::ads::AdCardScreen {
  void open(AdKind, int, std::function<void()> closeAction) override {
    up = true;
    leave = std::move(closeAction);
  }
  void countdown(int) override {}
  void close() override { up = false; }
  bool up = false;
  std::function<void()> leave;
};

constexpr std::int64_t kMinute = AdMediation::timeItration;
constexpr std::int64_t kVideoMs = LocalAds::kSecondMs * LocalAdsOptions{}.videoSeconds;

// Wires the mediation to the local ads and turns each shell callback into a flag or counter that
// the tests read. Going to the background and coming back take two routes: deActivate sets
// background and counts a pause, while the ad service's activate callback clears it. The callbacks
// capture this, so a fixture must stay where it was built. ads holds a bare pointer to service and
// is declared after it, so it is destroyed first.
struct Fixture {
  // With initialLevelLoaded true, gamePageEntered brings up an entry interstitial that a test must
  // close before counting minutes; pass false to start without one.
  explicit Fixture(bool interstitials = true, bool initialLevelLoaded = true)
      : initialLoaded(initialLevelLoaded) {
    LocalAdsOptions options;
    options.interstitials = interstitials;
    // The platform's activate: the game is in front again.
    service = std::make_unique<LocalAds>(scheduler, card, options, [this] { background = false; });
    AdShell shell;
    shell.levelLoaded = [this] { return loaded; };
    shell.inBackground = [this] { return background; };
    shell.onScreens = [] { return true; };
    shell.initialLevelLoaded = [this] { return initialLoaded; };
    shell.deActivate = [this] {
      background = true;
      ++pauses;
    };
    // Counts resumes only and leaves background alone, so the tests can tell the two ways back
    // apart.
    shell.continueFun = [this] { ++resumes; };
    shell.logFullVideoSuccessEvent = [this] { logged.emplace_back("opened"); };
    shell.logFullVideoRequestFailed = [this] { logged.emplace_back("load failed"); };
    ads = std::make_unique<AdMediation>(scheduler, service.get(), "key", std::move(shell), [this] {
      return std::make_unique<AdLoadOverlay>(layer, library, texts);
    });
    VideoAskers& askers = ads->askers();
    askers.storeSpinner = [this](bool turning) { spinner = turning; };
    askers.doWatchVideoAction = [this] { ++payouts; };
    // Reads payouts, so the box counts as earned only if doWatchVideoAction ran before this is
    // asked.
    askers.rewardBoxEarned = [this] { return payouts > 0 && boxShown; };
    askers.rewardadgiftfun = [this] { ++boxClaims; };
    ads->InitAdMediation();
    pass(LocalAdsOptions{}.loadMs);
  }
  // Moves the clock in small steps, as the main loop would, so that every
  // second of a countdown is seen.
  void pass(std::int64_t ms) {
    constexpr std::int64_t kStepMs = 100;
    // The body runs at least once, so pass(0) moves no time but still runs the work already due. A
    // pass of 250 takes steps of 100, 100 and 50.
    do {
      const std::int64_t step = std::min(ms, kStepMs);
      clock.advance(step);
      scheduler.runDue(clock.nowMs());
      ms -= step;
    } while (ms > 0);
  }
  void minutes(int count) {
    for (int i = 0; i < count; ++i) pass(kMinute);
  }
  // Lets an ad asked for open, and closes it.
  void closeAd() {
    // Runs the pending open first. If no ad came up, the assertion leaves this helper before
    // calling leave, which may still be empty, but the calling test goes on.
    pass(0);
    ASSERT_TRUE(card.up);
    card.leave();
    pass(0);
  }
  // Opens a video, waits `ms` on it and closes it.
  void watch(std::int64_t ms) {
    // The ad is opened before ms is counted, so an ms below kVideoMs closes the video early.
    ads->displayIncentivizedAd();
    pass(0);
    pass(ms);
    closeAd();
  }

  time::ManualClock clock{0};
  time::Scheduler scheduler{clock};
  Card card;
  std::unique_ptr<LocalAds> service;
  display::Node layer{"layer"};
  display::ClipLibrary library;
  ShellTexts texts;
  std::unique_ptr<AdMediation> ads;
  bool loaded = true;
  bool background = false;
  bool initialLoaded;
  bool boxShown = false;
  bool spinner = false;
  int pauses = 0;
  int resumes = 0;
  int payouts = 0;
  int boxClaims = 0;
  std::vector<std::string> logged;
};

TEST(AdMediation, TheTimerCountsOnlyMinutesWithALevelLoadedAndTheGameInFront) {
  struct Case {
    bool loaded, background;
    int counted;
  };
  for (const Case c : {Case{true, false, 3}, Case{false, false, 0}, Case{true, true, 0}}) {
    Fixture f;
    f.ads->gamePageEntered();
    f.closeAd();  // the entry interstitial
    // Set after the entry ad is closed, because closing it clears background and would undo the
    // third case.
    f.loaded = c.loaded;
    f.background = c.background;
    f.minutes(3);
    EXPECT_EQ(f.ads->adsCount(), c.counted) << c.loaded << c.background;
  }
}

TEST(AdMediation, TheTenthCountedMinuteShowsTheWaitThenTheAdTwoSecondsLater) {
  for (const bool ready : {true, false}) {
    Fixture f(ready, false);
    f.ads->gamePageEntered();
    f.minutes(AdMediation::adShowCount - 1);
    EXPECT_FALSE(f.ads->overlayShown());
    f.minutes(1);
    EXPECT_EQ(f.ads->overlayShown(), ready) << "no ad ready, no wait";
    // Stops one millisecond short of the delay to pin the exact moment; the zero pass further down
    // lets the requested ad open.
    f.pass(AdMediation::kTimedShowDelayMs - 1);
    EXPECT_FALSE(f.card.up);
    f.pass(1);
    f.pass(0);
    EXPECT_EQ(f.card.up, ready);
    if (ready) {
      EXPECT_EQ(f.logged, std::vector<std::string>{"opened"});
      f.closeAd();
      EXPECT_EQ(f.ads->adsCount(), 0);
    } else {
      // The next minute tries again, and an attempt with nothing to show
      // never pauses the game or silences it.
      f.minutes(1);
      // Only a closing ad resets the count, so after a failed try it runs on from 10 to 11.
      EXPECT_EQ(f.ads->adsCount(), AdMediation::adShowCount + 1);
      EXPECT_EQ(f.pauses, 0);
      EXPECT_EQ(f.logged, std::vector<std::string>{"load failed"});
    }
    EXPECT_FALSE(f.ads->overlayShown());
  }
}

TEST(AdMediation, TheWaitGoesWithTheAdAlsoWhenTheLevelWasLeftMeanwhile) {
  Fixture f(true, false);
  f.ads->gamePageEntered();
  f.minutes(AdMediation::adShowCount);
  ASSERT_TRUE(f.ads->overlayShown());
  // Changed during the wait: the ad must still open, as closeAd asserts, and take the overlay with
  // it.
  f.loaded = false;
  f.pass(AdMediation::kTimedShowDelayMs);
  f.pass(0);
  f.closeAd();
  EXPECT_FALSE(f.ads->overlayShown());
}

TEST(AdMediation, AShowThatFailsUnderTheWaitHidesIt) {
  Fixture f(true, false);
  f.ads->gamePageEntered();
  f.minutes(AdMediation::adShowCount);
  ASSERT_TRUE(f.ads->overlayShown());
  // A video takes the screen first, so the interstitial cannot show.
  f.ads->displayIncentivizedAd();
  f.pass(AdMediation::kTimedShowDelayMs);
  f.pass(0);
  EXPECT_FALSE(f.ads->overlayShown());
}

TEST(AdMediation, EveryClosingAdStartsTheCountAgainAndGivesTheGameBack) {
  Fixture f;
  f.ads->gamePageEntered();
  f.closeAd();
  f.minutes(AdMediation::adShowCount - 1);
  f.watch(kVideoMs);  // a video at minute nine
  EXPECT_EQ(f.ads->adsCount(), 0);
  EXPECT_FALSE(f.background);
  // Two ads have closed: the interstitial gave two pauses and one resume, the video one of each,
  // so 3 equals 2 + 1.
  EXPECT_EQ(f.pauses, f.resumes + 1) << "an interstitial pauses twice, and resumes once";
  // Nine more minutes make eighteen in all, so without the reset at the video the wait would have
  // appeared by now.
  f.minutes(AdMediation::adShowCount - 1);
  EXPECT_EQ(f.ads->adsCount(), AdMediation::adShowCount - 1) << "the game is in front again";
  EXPECT_FALSE(f.ads->overlayShown());
}

TEST(AdMediation, OnlyASecondLevelLoadOfTheInstallationAsksForAnEntryInterstitial) {
  Fixture first(true, false);
  first.ads->gamePageEntered();
  first.pass(0);
  EXPECT_FALSE(first.card.up);
  // The timer starts on the first level load too, even though no ad is asked for.
  EXPECT_TRUE(first.ads->timerRunning());
  first.initialLoaded = true;
  first.ads->gamePageEntered();
  first.pass(0);
  EXPECT_TRUE(first.card.up);
}

TEST(AdMediation, AVideoPaysOnlyWhenWatchedToItsEnd) {
  Fixture f;
  f.boxShown = true;
  f.ads->displayIncentivizedAd();
  // The spinner covers the gap between asking for the video and its opening, which happens on the
  // next scheduler run.
  EXPECT_TRUE(f.spinner);
  f.pass(0);
  EXPECT_FALSE(f.spinner);
  EXPECT_TRUE(f.background);
  // Leaves one second of the video unwatched.
  f.pass(kVideoMs - LocalAds::kSecondMs);
  f.closeAd();
  EXPECT_EQ(f.payouts, 0);
  EXPECT_EQ(f.boxClaims, 0) << "the box's claim needs the reward first";
  EXPECT_FALSE(f.background);
  f.watch(kVideoMs);
  EXPECT_EQ(f.payouts, 1);
  EXPECT_EQ(f.boxClaims, 1);
  // Both closings resume the game, the unpaid one included.
  EXPECT_EQ(f.resumes, 2);
  EXPECT_FALSE(f.background);
}

}  // namespace
}  // namespace pelverine::shell

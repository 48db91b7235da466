// The store's rules without its panels: the rewarded video's purposes and
// what each pays through the router, the charge held by an open store, and
// the refresh its close runs, over a real main record in a scratch folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "economy/balances.h"
#include "economy/play_time_charge.h"
#include "economy/store_visit.h"
#include "economy/video_rewards.h"
#include "time/step_clock.h"

namespace pelverine::economy {
namespace {

constexpr int kLevel = 2;
constexpr std::int32_t kHintPrice = 100;

struct Fixture {
  Fixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "store-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) dir = pattern;
    main = std::make_unique<host::MainStorage>(dir);
    balances = std::make_unique<Balances>(*main);
    ChargeView view;
    view.levelLoaded = [] { return true; };
    view.level = [] { return kLevel; };
    view.levelLabel = [] { return std::string("main1"); };
    charge = std::make_unique<PlayTimeCharge>(scheduler, *balances, std::move(view));
    VideoRewards::Payees payees;
    payees.rewardBoxShown = [this] { return boxShown; };
    payees.rewardPopup = [this](VideoPurpose purpose) { popups.push_back(purpose); };
    videos = std::make_unique<VideoRewards>(*balances, std::move(payees));
    visit = std::make_unique<StoreVisit>(*balances, *charge);
    HelpPanels help;
    help.hintShown = [this] { return hintShown; };
    help.hintPrice = [] { return kHintPrice; };
    help.hideHint = [this] { hintShown = false; };
    help.showHintCoins = [this] { ++hintCoinsShown; };
    help.walkthroughShown = [this] { return walkthroughShown; };
    help.updateCoinsWalkthrough = [this] { ++walkthroughCoinsShown; };
    help.levelCoins = [this] { ++levelCoinsShown; };
    visit->setHelpPanels(std::move(help));
  }
  ~Fixture() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  void pass(std::int64_t ms) { time::stepClock(clock, scheduler, ms); }
  // One whole video: asked for, optionally earned, closed; true when the
  // close asks the box to pay.
  bool watch(VideoPurpose purpose, bool earned) {
    videos->ask(purpose);
    if (earned) videos->doWatchVideoAction();
    return videos->videoClosed();
  }

  std::filesystem::path dir;
  time::ManualClock clock{0};
  time::Scheduler scheduler{clock};
  std::unique_ptr<host::MainStorage> main;
  std::unique_ptr<Balances> balances;
  std::unique_ptr<PlayTimeCharge> charge;
  std::unique_ptr<VideoRewards> videos;
  std::unique_ptr<StoreVisit> visit;
  bool boxShown = false;
  std::vector<VideoPurpose> popups;
  bool hintShown = false;
  bool walkthroughShown = false;
  int hintCoinsShown = 0;
  int walkthroughCoinsShown = 0;
  int levelCoinsShown = 0;
};

TEST(VideoRewards, EachPurposePaysItsOwnWay) {
  struct Case {
    VideoPurpose purpose;
    bool boxShown;
    std::int32_t coins;                // paid at once
    std::vector<VideoPurpose> popups;  // popups opened
    bool boxPays;                      // the close completes the box's claim
  };
  const std::int32_t start = host::kStartingCoins;
  for (const Case& c : std::vector<Case>{
           {VideoPurpose::storeCoins, false, 0, {VideoPurpose::storeCoins}, false},
           {VideoPurpose::storeKeys, false, 0, {VideoPurpose::storeKeys}, false},
           {VideoPurpose::hintPanel, false, WATCH_VIDEO_COINS, {}, false},
           {VideoPurpose::rewardBox, true, 0, {}, true},
           // A box gone by the time of the reward pays nothing, nor opens the popup.
           {VideoPurpose::rewardBox, false, 0, {}, false},
           // A reward nobody asked for pays nothing.
           {VideoPurpose::none, true, 0, {}, false},
       }) {
    Fixture f;
    f.boxShown = c.boxShown;
    EXPECT_EQ(f.watch(c.purpose, true), c.boxPays) << static_cast<int>(c.purpose);
    EXPECT_EQ(f.balances->coins(), start + c.coins) << static_cast<int>(c.purpose);
    EXPECT_EQ(f.popups, c.popups) << static_cast<int>(c.purpose);
    EXPECT_EQ(f.videos->pending(), VideoPurpose::none) << "an ended video leaves no purpose";
  }
}

TEST(VideoRewards, AVideoThatEndsUnearnedLeavesNothingForTheNext) {
  // The hint panel's video is closed early, or none was there; the next
  // keys-tab video pays a key's popup, and a level-end video pays the box.
  Fixture f;
  f.boxShown = true;
  EXPECT_FALSE(f.watch(VideoPurpose::hintPanel, false));
  EXPECT_FALSE(f.watch(VideoPurpose::storeKeys, true));
  EXPECT_EQ(f.popups, std::vector<VideoPurpose>{VideoPurpose::storeKeys});
  EXPECT_EQ(f.balances->coins(), host::kStartingCoins);

  // Unavailable: asked for and never answered at all; the next request
  // replaces the purpose.
  f.videos->ask(VideoPurpose::hintPanel);
  EXPECT_TRUE(f.watch(VideoPurpose::rewardBox, true));
  EXPECT_EQ(f.balances->coins(), host::kStartingCoins);
  EXPECT_EQ(f.popups.size(), 1u);
}

TEST(VideoRewards, TheBoxPaysOnlyWhenItsRewardCameBeforeTheClose) {
  Fixture f;
  f.boxShown = true;
  EXPECT_FALSE(f.watch(VideoPurpose::rewardBox, false)) << "closed early";
  // A box reward earned and then taken by the claim is not paid by the close.
  f.videos->ask(VideoPurpose::rewardBox);
  f.videos->doWatchVideoAction();
  EXPECT_TRUE(f.videos->LevelReward1());
  f.videos->clearBox();
  EXPECT_FALSE(f.videos->videoClosed());
}

TEST(StoreVisit, AStoreOpenInALevelHoldsTheChargeUntilItsClose) {
  Fixture f;
  f.charge->start();
  f.visit->open(StoreTab::coins, JUST_EARN_COINS, true);
  f.visit->open(StoreTab::keys, JUST_EARN_COINS, true);  // the store's own tab
  f.pass(5000);
  EXPECT_EQ(f.balances->coins(), host::kStartingCoins);
  f.visit->close(true);
  f.pass(999);
  EXPECT_EQ(f.balances->coins(), host::kStartingCoins) << "a fresh second after the close";
  f.pass(1);
  EXPECT_EQ(f.balances->coins(), host::kStartingCoins - 1);

  // Outside a level neither the opening nor the close touches the timer.
  f.charge->stop();
  f.visit->open(StoreTab::coins, JUST_EARN_COINS, false);
  f.visit->close(false);
  EXPECT_FALSE(f.charge->running());
}

TEST(StoreVisit, TheCloseRefreshesTheHelpPanelsByReason) {
  struct Case {
    int reason;
    bool hintShown;
    std::int32_t coins;
    bool hintHidden;
    int hintCoinsShown;
  };
  for (const Case c : {
           // The hint panel under the store decides whatever the reason.
           Case{JUST_EARN_COINS, true, kHintPrice, true, 0},
           Case{hint1_Selection, true, kHintPrice, true, 0},
           Case{Hint1_PUZZLE_EARN_COINS, true, kHintPrice - 1, false, 1},
           Case{ENABLE_WALKTHROUGH_COINS, true, kHintPrice, true, 0},
           Case{walkthrough_Selection, false, kHintPrice, false, 0},
       }) {
    Fixture f;
    f.balances->addCoins(c.coins - f.balances->coins());
    f.hintShown = c.hintShown;
    f.visit->open(StoreTab::coins, c.reason, true);
    f.visit->close(true);
    EXPECT_EQ(!f.hintShown && c.hintShown, c.hintHidden) << c.reason;
    EXPECT_EQ(f.hintCoinsShown, c.hintCoinsShown) << c.reason;
    EXPECT_EQ(f.levelCoinsShown, c.hintHidden ? 1 : 0) << c.reason;
  }
  // The walkthrough panel only shows the new balance, whatever the reason.
  Fixture f;
  f.walkthroughShown = true;
  f.visit->open(StoreTab::coins, ENABLE_WALKTHROUGH_COINS, false);
  f.visit->close(false);
  EXPECT_EQ(f.walkthroughCoinsShown, 1);
}

}  // namespace
}  // namespace pelverine::economy

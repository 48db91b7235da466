// The earn-coins store played on the real game by taps: its openers and
// tabs, a store video watched on the local ad stand-in's card, the reward
// popup that holds the store until its one claim, and the gift notice.

#include <gtest/gtest.h>

#include <sstream>

#include "host/record/main_storage.h"
#include "platform/storage/record_file.h"
#include "playtest/game_fixture.h"

namespace pelverine::playtest {
namespace {

// Long enough for any coin animation, and the popup's 800 ms after it.
constexpr std::int64_t kClaimOverMs = 3000;
// The stand-in's card comes up a turn after the ask, and its video has
// earned its reward once its countdown is over.
constexpr std::int64_t kCardUpMs = 100;
constexpr std::int64_t kVideoMs = 5100;

class Store : public GameFixture {
 protected:
  void SetUp() override {
    ASSERT_FALSE(saves.path().empty());
    prepare();
    ASSERT_NO_FATAL_FAILURE(start(options()));
    ASSERT_NO_FATAL_FAILURE(toTitle());
    // The beginner's question comes over the title a moment later.
    answerBeginner();
  }
  // Lays the saves that the game starts from; none by default.
  virtual void prepare() {}
  // The store's video button, and the stand-in's card watched to its end
  // (or left at once), then closed.
  void watchVideo(bool toTheEnd) {
    tap("mcWatchVideo");
    driver->advance(kCardUpMs);
    if (toTheEnd) {
      driver->advance(kVideoMs);
      tap("closeBtn");
    } else {
      tap("skipBtn");
    }
    driver->advance(kCardUpMs);
    // The resume popup that the ad's opening put up goes with its close.
    ASSERT_FALSE(shell().resumePopupShown());
  }
  std::int32_t coins() { return driver->game().mainStorage().fields().totalCoins; }
  double keys() { return driver->game().mainStorage().fields().NewTotalKeyCount; }
};

TEST_F(Store, AStoreVideoIsClaimedOnceInAPopupThatHoldsTheStoreUntilThen) {
  tap("earncoin_mc");
  ASSERT_TRUE(shell().store().shown());
  EXPECT_EQ(shell().store().tab(), economy::StoreTab::coins);
  watchVideo(true);
  EXPECT_FALSE(shown("pros1")) << "the hourglass stops with the video";
  ASSERT_TRUE(shown("rewardpop"));
  const std::int32_t before = coins();
  EXPECT_EQ(before, host::kStartingCoins) << "nothing is paid before the claim";

  // The popup stands over the store: its video, tabs and close take no tap.
  for (const char* under : {"mcWatchVideo", "p2", "btnClose"}) {
    const display::Node* node = driver->findShown(under);
    ASSERT_NE(node, nullptr) << under;
    EXPECT_FALSE(driver->aim(*node)) << under << " is reachable under the popup";
  }
  // No asker gets a second video while the first reward waits, and a
  // second reward, should one come, does not replace the first.
  shell().store().askVideo(economy::VideoPurpose::storeKeys);
  driver->advance(kCardUpMs);
  EXPECT_FALSE(shell().adCardShown());
  shell().store().videos().ask(economy::VideoPurpose::storeKeys);
  shell().store().doWatchVideoAction();
  EXPECT_FALSE(shell().store().rewardPopup().keys());

  tap("clm1");
  EXPECT_EQ(coins(), before + economy::WATCH_VIDEO_COINS);
  EXPECT_EQ(keys(), 0.0);
  std::string error;
  Driver::Point claim;
  ASSERT_TRUE(driver->resolve(Target{"clm1", 0, 0}, claim, error)) << error;
  driver->tapAt(claim);
  EXPECT_EQ(coins(), before + economy::WATCH_VIDEO_COINS) << "one video pays once";
  driver->advance(kClaimOverMs);
  EXPECT_FALSE(shown("rewardpop"));
  EXPECT_TRUE(shell().store().shown());
  EXPECT_EQ(host::MainStorage(saves.path()).fields().totalCoins,
            before + economy::WATCH_VIDEO_COINS)
      << "the claim is saved";
}

TEST_F(Store, TheKeysTabPaysAKeyAndTheCloseLeadsBack) {
  tap("earncoin_mc");
  tap("p2");
  EXPECT_EQ(shell().store().tab(), economy::StoreTab::keys);
  EXPECT_FALSE(shown("dailybtn")) << "the daily box is the coins tab's";
  watchVideo(true);
  tap("clm1");
  EXPECT_EQ(keys(), 1.0);
  EXPECT_EQ(coins(), host::kStartingCoins);
  driver->advance(kClaimOverMs);
  tap("btnClose");
  EXPECT_FALSE(shell().store().shown());
  tap("earncoin_mc2");
  EXPECT_EQ(shell().store().tab(), economy::StoreTab::keys);
}

// The invite popup over the store hides the store's close ring while it is
// open, so that the ring on top is the only one in sight; closing the popup
// brings the store's ring back.
TEST_F(Store, APopupOverTheStoreShowsTheOnlyCloseRing) {
  tap("earncoin_mc");
  const display::Node* storeRing = inside("mcEarnCoins", "btnClose");
  ASSERT_NE(storeRing, nullptr);
  EXPECT_TRUE(storeRing->visible());
  tapInside("mcEarnCoins", "inviteshare");
  ASSERT_TRUE(shown("Invitepopup"));
  EXPECT_FALSE(storeRing->visible());
  tapInside("Invitepopup", "closebtn");
  EXPECT_FALSE(shown("Invitepopup"));
  EXPECT_TRUE(storeRing->visible());
  tap("btnClose");
  EXPECT_FALSE(shell().store().shown());
}

TEST_F(Store, AVideoLeftEarlyOpensNothingAndTheGiftIsNeverThere) {
  tap("earncoin_mc");
  watchVideo(false);
  EXPECT_FALSE(shown("rewardpop"));
  // A reward arriving after its video ended pays nobody.
  shell().store().doWatchVideoAction();
  EXPECT_FALSE(shown("rewardpop"));
  EXPECT_EQ(coins(), host::kStartingCoins);

  for (int i = 0; i < 2; ++i) {
    tap("bonus");
    EXPECT_TRUE(shown("mcGiftNotFound"));
    tap("btnClose");  // the notice's, over the store's
    EXPECT_FALSE(shown("mcGiftNotFound"));
  }
}

// A record of an earlier edition that says a gift waits: no gift is ever
// given in this edition, so the title's gift button does nothing and level
// select does not show its own.
class StoreWithCarriedGift : public Store {
 protected:
  void prepare() override {
    storage::Map record;
    record.set("tcoin", storage::Value::integer(host::kStartingCoins));
    record.set("languge", storage::Value::text("english"));
    record.set("str3", storage::Value::text("1"));
    record.set("isGiftBoxAvaiable", storage::Value::boolean(true));
    ASSERT_TRUE(storage::RecordFile(saves.path(), host::kMainStorageFile).write(record));
  }
};

TEST_F(StoreWithCarriedGift, TheGiftButtonOffersNothing) {
  tap("bonus");
  EXPECT_FALSE(shown("mcGiftNotFound"));
  tap("play_mc");
  driver->advance(kCardUpMs);
  ASSERT_EQ(shell().screen(), shell::kSelectLabel);
  EXPECT_FALSE(shown("bonus"));
  EXPECT_TRUE(shown("earnbtn"));
}

}  // namespace
}  // namespace pelverine::playtest

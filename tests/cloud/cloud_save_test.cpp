// The cloud save over the local game services: the first check, the
// automatic save with its sync popup, the player's load with its choice,
// and cloud copies that must change nothing.
#include <gtest/gtest.h>

#include "cloud/cloud_fixture.h"

namespace pelverine::shell {
namespace {

// No cloud file exists beforehand, so a count of 3 can only have come from the local record.
TEST(CloudSave, FirstSignInCreatesTheSavedGameWithTheLocalRecord) {
  CloudFixture f;
  f.setLocal(3, 400);
  f.start();
  f.signInAs(0);
  f.advance(1000);
  EXPECT_EQ(f.cloudCount(), 3);
  // The update after creating sets the description.
  const auto games = nlohmann::json::parse(std::ifstream(f.savedGamesFile()));
  EXPECT_EQ(games["Pelverine"]["description"], "Saved game of Tessarine");
  EXPECT_FALSE(f.cloud->loading());
  EXPECT_FALSE(f.cloud->saving());
}

// The balances differ on purpose, 900 in the cloud and 100 locally. With 12 against 3 the cloud
// wins and both values change; with 3 against 12 the cloud copy becomes 12. At 5 against 5 the
// counts cannot show who won, but the balance staying at 100 does.
TEST(CloudSave, FirstCheckTakesACopyAheadSilentlyAndUploadsOneBehind) {
  struct Case {
    int cloud, local;
    bool taken;
  };
  for (const Case c : {Case{12, 3, true}, Case{3, 12, false}, Case{5, 5, false}}) {
    SCOPED_TRACE(c.cloud);
    CloudFixture f;
    f.setLocal(c.local, 100);
    f.putCloud(CloudFixture::recordText(c.cloud, 900));
    f.start();
    f.signInAs(0);
    f.advance(1000);
    EXPECT_EQ(f.main->fields().levels_completed_totally, c.taken ? c.cloud : c.local);
    EXPECT_EQ(f.main->fields().totalCoins, c.taken ? 900 : 100);
    EXPECT_EQ(f.cloudCount(), c.taken ? c.cloud : c.local);
    EXPECT_EQ(f.shown.count("restored"), c.taken ? 1 : 0);
    // The silent restore reports "restored" but not the notice that a confirmed restore shows.
    EXPECT_EQ(f.shown.count("restore notice"), 0);
    EXPECT_EQ(f.shown.count("sync 1") + f.shown.count("sync 2"), 0);
  }
}

// Signed in, the first check done; the cloud holds `cloud` levels.
struct Signed : CloudFixture {
  Signed(int cloudLevels, int localLevels) {
    // Set before start, so sign-in leaves both records as given: Signed(9, 4) still has 9 in the
    // cloud and 4 locally, which the tests below depend on.
    main->fields().CloudCheck1 = true;
    setLocal(localLevels, 100);
    putCloud(recordText(cloudLevels, 900));
    start();
    signInAs(0);
    // Sign-in fills the list too; clearing it lets tests count only their own events.
    shown.events.clear();
  }
};

TEST(CloudSave, AutomaticSaveUploadsUnlessTheCloudIsAhead) {
  {
    Signed f(4, 4);  // equal counts overwrite the cloud
    // The count stays at 4 and only the balance changes, so finding 77 in the cloud content proves
    // an upload took place.
    f.setLocal(4, 77);
    f.cloud->CheckNetBeforeSave();
    f.advance(1000);
    EXPECT_EQ(f.shown.count("indicator"), 2);  // the save, then the upload
    EXPECT_GE(f.shown.count("indicator out"), 1);
    EXPECT_NE(f.cloudContent().find("77"), std::string::npos);
  }
  {
    Signed f(9, 4);
    f.levelLoaded = true;  // over a level: nothing at all
    f.cloud->CheckNetBeforeSave();
    f.advance(1000);
    EXPECT_EQ(f.shown.count("sync 2"), 0);
    EXPECT_EQ(f.cloudCount(), 9);
    f.levelLoaded = false;
    f.cloud->CheckNetBeforeSave();
    f.advance(1000);
    // The same call that did nothing over a level now asks the player, because 9 is ahead of 4,
    // instead of uploading.
    ASSERT_EQ(f.shown.count("sync 2"), 1);
    EXPECT_EQ(f.shown.counts.cloudLevels, 9);
    EXPECT_EQ(f.shown.counts.localLevels, 4);
    // Keep the local record: confirmed, it replaces the cloud copy.
    f.cloud->loadMyProgressFromLocal();
    EXPECT_EQ(f.shown.count("confirm 1"), 1);
    // Aborting drops the choice, so it has to be made again before proceed replaces the cloud
    // copy.
    f.cloud->abort();
    f.cloud->loadMyProgressFromLocal();
    f.cloud->proceed();
    f.advance(1000);
    EXPECT_EQ(f.cloudCount(), 4);
    EXPECT_EQ(f.main->fields().levels_completed_totally, 4);
  }
}

// The cloud is behind, 2 against 6, yet the popup still appears and confirming lowers the local
// count to 2. The player's own load never decides by the counts.
TEST(CloudSave, ThePlayersLoadComparesAndTakesTheCloudOnConfirm) {
  Signed f(2, 6);
  f.putCloud(R"({"levels_completed_totally":"2","tcoin":900,"NewTotalKeyCount":7})");
  f.main->fields().NewTotalKeyCount = 3;
  f.cloud->CheckSnapShots();
  f.advance(1000);
  ASSERT_EQ(f.shown.count("sync 1"), 1);  // whatever the counts
  EXPECT_EQ(f.shown.counts.cloudLevels, 2);
  EXPECT_EQ(f.shown.counts.localLevels, 6);
  EXPECT_EQ(f.shown.counts.cloudCoins, 900);
  EXPECT_EQ(f.shown.counts.localCoins, 100);
  EXPECT_EQ(f.shown.counts.cloudKeys, 7);
  EXPECT_EQ(f.shown.counts.localKeys, 3);
  f.cloud->loadMyProgressFromCloud();
  // No time passes before the checks that follow: proceed applies the copy already read, without
  // another trip to the store.
  f.cloud->proceed();
  EXPECT_EQ(f.main->fields().levels_completed_totally, 2);
  EXPECT_EQ(f.main->fields().totalCoins, 900);
  EXPECT_EQ(f.shown.count("restore notice"), 1);
  // The restore reached the main file.
  host::MainStorage reread(f.profile);
  // A second MainStorage on the same folder sees only what was written to disk, not the fields
  // held in memory.
  EXPECT_EQ(reread.fields().totalCoins, 900);
}

// A restore is all or nothing: the count of 8 is present and ahead, but without "tcoin" it is not
// applied either. The comparison popup still opens, since the refusal comes at proceed.
TEST(CloudSave, ACopyWithoutABalanceRestoresNothingAndShowsNoNotice) {
  Signed f(2, 6);
  f.putCloud(R"({"levels_completed_totally":"8"})");
  f.cloud->CheckSnapShots();
  f.advance(1000);
  ASSERT_EQ(f.shown.count("sync 1"), 1);
  f.cloud->loadMyProgressFromCloud();
  f.cloud->proceed();
  EXPECT_EQ(f.main->fields().levels_completed_totally, 6);
  EXPECT_EQ(f.main->fields().totalCoins, 100);
  EXPECT_EQ(f.shown.count("restore notice"), 0);
}

TEST(CloudSave, ASavePointDuringThePlayersLoadDoesNotUploadOverTheCopy) {
  Signed f(9, 4);
  f.cloud->CheckSnapShots();
  // Called before the clock moves, so the load is still under way. The save point must give way to
  // it: one "sync 1" popup appears, the cloud stays at 9 and no automatic save is left pending.
  f.cloud->CheckNetBeforeSave();
  f.advance(1000);
  EXPECT_EQ(f.cloudCount(), 9);
  EXPECT_EQ(f.shown.count("sync 1"), 1);
  EXPECT_FALSE(f.cloud->autoSaving());
}

TEST(CloudSave, ThePlayersLoadWithNothingToCompareShowsTheErrorFormAndClearsTheFlags) {
  // Covers a saved-games file that is gone, content that does not parse, and content that parses
  // as an array instead of an object. All three must end in the failure form with both flags
  // cleared, or later loads and saves could find the store still busy.
  for (const char* content : {"", "not json", "[1,2]"}) {
    SCOPED_TRACE(content);
    Signed f(1, 4);
    if (*content != '\0') {
      f.putCloud(content);
    } else {
      std::filesystem::remove(f.savedGamesFile());
    }
    f.cloud->CheckSnapShots();
    f.advance(1000);
    EXPECT_EQ(f.shown.count("retrieving failed"), 1);
    EXPECT_EQ(f.shown.count("sync 1"), 0);
    EXPECT_FALSE(f.cloud->loading());
    EXPECT_FALSE(f.cloud->autoSaving());
    // A bad copy is left as it is; a missing one was created now.
    if (*content != '\0') {
      EXPECT_EQ(f.cloudContent(), content);
    }
  }
}

// Each record is ahead of the local count of 3, so it would be taken if it were valid. One field
// is wrong or absent in each, such as a balance given as text or a count of 400, and that must
// reject the whole record.
TEST(CloudSave, BadCloudRecordsChangeNothing) {
  const char* records[] = {
      R"({"levels_completed_totally":"40","tcoin":"lots"})",
      R"({"levels_completed_totally":"40","tcoin":900,"fpromo1":40})",
      R"({"levels_completed_totally":"40","tcoin":900,"languge":7})",
      R"({"levels_completed_totally":"400","tcoin":900})",
      R"({"levels_completed_totally":"40","tcoin":900,"completed":3})",
      R"({"levels_completed_totally":"40","tcoin":900,"L3":"x"})",
      R"({"levels_completed_totally":"40"})",
  };
  for (const char* record : records) {
    SCOPED_TRACE(record);
    CloudFixture f;
    f.setLocal(3, 100);
    f.putCloud(record);
    f.start();
    f.signInAs(0);
    f.advance(1000);
    EXPECT_EQ(f.main->fields().levels_completed_totally, 3);
    EXPECT_EQ(f.main->fields().totalCoins, 100);
    // Still 1 although one record offers 40, so a rejected record leaves no part of itself behind.
    EXPECT_EQ(f.main->fields().fpromo1, 1);
    // The refused copy is not replaced by the local record either; it stays exactly as it was put.
    EXPECT_EQ(f.cloudContent(), record);
    EXPECT_FALSE(f.cloud->loading());
  }
}

// The second record has neither levels nor keys, so the popup must show 0 for both and not the 9
// and 4 left from the read before.
TEST(CloudSave, CountsAreTheReadsOwn) {
  Signed f(9, 4);
  f.putCloud(R"({"levels_completed_totally":"9","tcoin":900,"NewTotalKeyCount":4})");
  f.cloud->CheckSnapShots();
  f.advance(1000);
  ASSERT_EQ(f.shown.counts.cloudLevels, 9);
  ASSERT_EQ(f.shown.counts.cloudKeys, 4);
  f.cloud->closeSync();
  f.putCloud(R"({"tcoin":5})");
  f.cloud->CheckSnapShots();
  f.advance(1000);
  EXPECT_EQ(f.shown.counts.cloudLevels, 0);
  EXPECT_EQ(f.shown.counts.cloudCoins, 5);
  EXPECT_EQ(f.shown.counts.cloudKeys, 0);
}

TEST(CloudSave, AnUnreachableStoreGivesUpAfterThreeSeconds) {
  DeadProbe dead;
  CloudFixture f(1, &dead);
  f.main->fields().CloudCheck1 = true;
  f.start();
  f.signInAs(0);
  f.cloud->CheckNetBeforeSave();
  // The wait ends between the two checks: the probe is still running at 2,900 ms and has been
  // stopped by 3,100 ms. Giving up shows no indicator and creates no saved game.
  f.advance(2900);
  EXPECT_TRUE(dead.status_);
  f.advance(200);
  EXPECT_FALSE(dead.status_);
  EXPECT_EQ(f.shown.count("indicator"), 0);
  EXPECT_FALSE(std::filesystem::exists(f.savedGamesFile()));
}

TEST(CloudSave, TheIndicatorLeavesByItselfAfterNineSeconds) {
  Signed f(1, 4);
  // A listing that fails sends no answer that would withdraw it.
  std::filesystem::remove(f.savedGamesFile());
  // A directory under the file's name cannot be read as a file, which makes the listing fail.
  std::filesystem::create_directory(f.savedGamesFile());
  f.cloud->CheckNetBeforeSave();
  // The indicator is still up after 8,000 ms and gone by 9,100 ms, through the "indicator dropped"
  // event and not the usual "indicator out".
  f.advance(8000);
  EXPECT_EQ(f.shown.count("indicator"), 1);
  EXPECT_EQ(f.shown.count("indicator dropped"), 0);
  f.advance(1100);
  EXPECT_EQ(f.shown.count("indicator dropped"), 1);
}

TEST(CloudSave, SignedOutTheSaveLoadOffersSignIn) {
  CloudFixture f;
  f.start();
  // The login popup comes at once, with no clock advance, and the retrieving form is not opened.
  f.cloud->CheckSnapShots();
  EXPECT_EQ(f.shown.count("login popup"), 1);
  EXPECT_EQ(f.shown.count("retrieving"), 0);
}

}  // namespace
}  // namespace pelverine::shell

// Group downloads and deletes of the bulk popup against a loopback level server.
#include "host/downloads/bulk_downloads.h"

#include <gtest/gtest.h>

#include "download_fixture.h"

namespace pelverine::host::downloads {
namespace {

// Chains the storage, single downloads, queue and bulk popup logic over the fixture's server. Each
// member takes the ones declared before it, so their order matters.
class BulkDownloadsTest : public testing::DownloadFixture {
 protected:
  BulkDownloadsTest()
      : main(dir),
        downloads(levelServer(), main),
        queue(downloads, main),
        bulk(downloads, queue, main) {}

  void offer(int first, int last) {
    for (int level = first; level <= last; ++level) {
      serve("/main/" + packFileName(level),
            testing::asText(testing::signedLevelPack(level, 1, keys.secretKey)));
    }
  }
  // Puts packs straight into the store, so served() stays empty and any request seen later comes
  // from the code under test.
  void storeLevels(int first, int last) {
    for (int level = first; level <= last; ++level) {
      ASSERT_TRUE(stored->store(level, testing::signedLevelPack(level, 1, keys.secretKey)));
    }
  }
  // The slash makes the whole file name match, not just the end of a longer one.
  bool requested(int level) {
    const std::string name = packFileName(level);
    for (const std::string& path : served()) {
      if (path.ends_with("/" + name)) return true;
    }
    return false;
  }

  MainStorage main;
  LevelDownloads downloads;
  DownloadQueue queue;
  BulkDownloads bulk;
};

TEST_F(BulkDownloadsTest, GroupsFollowOneAnotherInTheOrderTapped) {
  offer(11, 51);
  bulk.Bulk_Downloadinit(1);
  // Group 2 is tapped twice but listed once, at its first place.
  for (int group : {2, 3, 2}) bulk.Bulk_Downloadinit(group);
  EXPECT_EQ(bulk.groups(), (std::vector<int>{1, 2, 3}));
  // A group that only waits its turn already shows as Downloading.
  EXPECT_EQ(bulk.rowState(3), RowState::Downloading);
  ASSERT_TRUE(pumpUntil([&] { return !bulk.running(); }));
  for (int group : {1, 2, 3}) EXPECT_EQ(bulk.rowState(group), RowState::Downloaded);
  // The 11 here and the 20 in the next line, with the ten levels of group 1, make 41: the number
  // of levels from 11 to 51.
  EXPECT_EQ(main.fields().loader_count.at(2), 11);
  EXPECT_EQ(main.record().get("loader_count2").asNumber(), 20);
  for (int level = 52; level <= 60; ++level) EXPECT_FALSE(requested(level)) << level;
  EXPECT_TRUE(served().front().ends_with("/Game11.pvpack"));
  EXPECT_TRUE(served().back().ends_with("/Game51.pvpack"));
}

TEST_F(BulkDownloadsTest, AGroupStopsAtALevelTheServerLacksAndTheWaitingOnesStay) {
  offer(11, 14);
  // Leaves a hole at level 15, in the middle of group 1, so 11 to 14 arrive before the failure.
  offer(16, 40);
  bulk.Bulk_Downloadinit(1);
  bulk.Bulk_Downloadinit(2);
  ASSERT_TRUE(pumpUntil([&] { return !bulk.running(); }));
  EXPECT_EQ(bulk.rowState(1), RowState::Idle);
  EXPECT_EQ(bulk.storedCount(1), 4) << "levels stored before the failure stay";
  EXPECT_FALSE(requested(16));
  // After a failure running() is false although group 2 is still queued, so an idle queue need not
  // be an empty one.
  EXPECT_EQ(bulk.rowState(2), RowState::Downloading) << "still waiting";
  EXPECT_FALSE(requested(21));

  offer(15, 15);
  // Tapping group 1 again is enough to set the queue going: group 2 follows without a tap of its
  // own.
  bulk.Bulk_Downloadinit(1);
  ASSERT_TRUE(pumpUntil([&] { return !bulk.running(); }));
  EXPECT_EQ(bulk.rowState(1), RowState::Downloaded);
  EXPECT_EQ(bulk.rowState(2), RowState::Downloaded) << "the waiting group followed";
}

TEST_F(BulkDownloadsTest, LeavingForTheTitleLetsTheRunningGroupFinishAlone) {
  offer(11, 40);
  bulk.Bulk_Downloadinit(1);
  bulk.Bulk_Downloadinit(2);
  bulk.Bulk_Downloadinit(3);
  // Removes groups 2 and 3 but leaves group 1, which is already running.
  bulk.dropWaiting();
  EXPECT_TRUE(bulk.running());
  bulk.Bulk_Downloadinit(4);
  EXPECT_EQ(bulk.groups(), (std::vector<int>{1, 4})) << "a tap while a group runs only queues";
  // Waits for group 1 itself and not for running() to turn false, because group 4 is queued behind
  // it and its end is not what this test is about.
  ASSERT_TRUE(pumpUntil([&] { return bulk.storedCount(1) == 10 && !bulk.queued(1); }));
  EXPECT_EQ(bulk.storedCount(2), 0);
  EXPECT_FALSE(requested(21));
}

TEST_F(BulkDownloadsTest, AStoredGroupRunsThroughWithoutRequestsAndDeletesAlone) {
  storeLevels(11, 40);
  main.fields().completed.markCompleted(25);
  EXPECT_EQ(bulk.rowState(2), RowState::Downloaded);
  bulk.Bulk_Downloadinit(2);
  // Nothing was pumped since the tap, so a fully stored group finishes within the call itself.
  EXPECT_FALSE(bulk.running());
  EXPECT_TRUE(served().empty());
  bulk.Bulk_deleteinit(2);
  EXPECT_EQ(bulk.storedCount(2), 0);
  EXPECT_EQ(bulk.storedCount(1), 10);
  EXPECT_EQ(bulk.rowState(2), RowState::Idle);
  // Deleting a pack frees its storage but keeps the player's progress: level 25 stays completed.
  EXPECT_TRUE(main.fields().completed.completed(25));
}

TEST_F(BulkDownloadsTest, NothingStartsWithoutANetwork) {
  // A config left at its defaults plays the part of no network. The tap is then dropped and not
  // queued for later.
  ServerConfig none;
  LevelServer offline(none, http, *stored, scheduler);
  LevelDownloads offlineDownloads(offline, main);
  DownloadQueue offlineQueue(offlineDownloads, main);
  BulkDownloads offlineBulk(offlineDownloads, offlineQueue, main);
  offlineBulk.Bulk_Downloadinit(2);
  EXPECT_TRUE(offlineBulk.groups().empty());
}

}  // namespace
}  // namespace pelverine::host::downloads

// The grid's download queue and deletes against a loopback level server.
#include "host/downloads/download_queue.h"

#include <gtest/gtest.h>

#include "download_fixture.h"
#include "host/level_grid.h"
#include "host/record/level_lists.h"

namespace pelverine::host::downloads {
namespace {

using namespace std::chrono_literals;

// How long a test keeps pumping once the queue has stopped, so that a request sent by mistake has
// time to show up in served().
constexpr auto kQuiet = 150ms;

// Members are built in the order they are declared: downloads takes main, and queue takes both, so
// main must stay first. The level server belongs to the base class and outlives all three.
class DownloadQueueTest : public testing::DownloadFixture {
 protected:
  DownloadQueueTest() : main(dir), downloads(levelServer(), main), queue(downloads, main) {
    queue.setChanged([this] { ++changes; });
  }

  std::string packFor(int level) {
    return testing::asText(testing::signedLevelPack(level, 1, keys.secretKey));
  }
  // Serves the pack on the main path only. Offering a level again replaces an earlier answer, such
  // as a 503.
  void offer(int level) { serve("/main/" + packFileName(level), packFor(level)); }
  DownloadSlotState slot(int level) {
    return slotStateOf(level, queue.queued(level), stored->exists(level));
  }
  // Reads the saved list, not the disk; the two can differ after DeleteFile.
  bool listed(int level) { return holdsLevel(main.fields().download_completedArr, level); }

  MainStorage main;
  LevelDownloads downloads;
  DownloadQueue queue;
  int changes = 0;
};

TEST_F(DownloadQueueTest, FetchesOneLevelAtATimeInTheOrderAsked) {
  for (int level : {12, 13, 14}) offer(level);
  queue.level_download_check(12);
  EXPECT_EQ(slot(12), DownloadSlotState::Queued);
  // Nothing is pumped between the taps, so 12 is still at the head. The second tap on 14 adds no
  // entry, which leaves 12, 14, 13.
  for (int level : {14, 13, 14}) queue.level_download_check(level);
  EXPECT_EQ(queue.levels(), (std::vector<int>{12, 14, 13}));
  ASSERT_TRUE(pumpUntil([&] { return queue.levels().empty(); }));
  EXPECT_EQ(served(), (std::vector<std::string>{"/main/Game12.pvpack", "/main/Game14.pvpack",
                                                "/main/Game13.pvpack"}));
  for (int level : {12, 13, 14}) {
    EXPECT_EQ(slot(level), DownloadSlotState::Stored);
    EXPECT_TRUE(listed(level));
  }
  // One call for each of the three levels would not be enough to pass.
  EXPECT_GT(changes, 3);
  // A built-in level keeps its own state even when a stored pack is reported for it.
  EXPECT_EQ(slotStateOf(7, false, true), DownloadSlotState::BuiltIn);
}

TEST_F(DownloadQueueTest, ALevelTheServerLacksIsDroppedAndTheQueueGoesOn) {
  offer(13);
  queue.level_download_check(52);
  queue.level_download_check(13);
  ASSERT_TRUE(pumpUntil([&] { return queue.levels().empty(); }));
  EXPECT_EQ(slot(52), DownloadSlotState::Downloadable);
  EXPECT_FALSE(listed(52));
  EXPECT_EQ(slot(13), DownloadSlotState::Stored);
  EXPECT_EQ(served().size(), 3u) << "52 on both paths, then 13";
}

TEST_F(DownloadQueueTest, AfterAnotherFailureTheQueueWaitsForTheNetwork) {
  serve("/main/Game12.pvpack", "down", 503);
  offer(13);
  queue.level_download_check(12);
  // Unlike a missing level, a 503 stops the queue and keeps 12 at its head, so the wait is on
  // running() and not on an empty queue.
  ASSERT_TRUE(pumpUntil([&] { return !queue.running(); }));
  queue.level_download_check(13);
  pumpFor(kQuiet);
  EXPECT_EQ(queue.levels(), (std::vector<int>{12, 13}));
  EXPECT_EQ(slot(12), DownloadSlotState::Queued);
  // The single request also shows that a 503 is not tried again on the fallback path.
  EXPECT_EQ(served().size(), 1u) << "later taps only queue";
  // The good pack must replace the 503 before resume(), or 12 would fail again and hold up 13.
  offer(12);
  queue.resume();
  ASSERT_TRUE(pumpUntil([&] { return queue.levels().empty(); }));
  EXPECT_TRUE(stored->exists(12));
  EXPECT_TRUE(stored->exists(13));
}

TEST_F(DownloadQueueTest, AFailureLeavesAPackAnotherDownloadStoredMeanwhile) {
  serve("/main/Game12.pvpack", "down", 503);
  queue.level_download_check(12);
  const std::string good = packFor(12);
  // Stored before the first pump, so the pack is already on disk when the 503 is handled.
  ASSERT_TRUE(stored->store(
      12, std::span(reinterpret_cast<const std::uint8_t*>(good.data()), good.size())));
  ASSERT_TRUE(pumpUntil([&] { return !queue.running(); }));
  EXPECT_EQ(storedText(12), good);
}

TEST_F(DownloadQueueTest, DeletingKeepsProgressAndAnyDeletedPackPaintsDownloadable) {
  offer(25);
  queue.level_download_check(25);
  ASSERT_TRUE(pumpUntil([&] { return queue.levels().empty(); }));
  main.fields().completed.markCompleted(25);
  queue.Deletelevel(25);
  EXPECT_EQ(slot(25), DownloadSlotState::Downloadable);
  EXPECT_FALSE(listed(25));
  EXPECT_TRUE(main.fields().completed.completed(25));

  offer(26);
  queue.level_download_check(26);
  ASSERT_TRUE(pumpUntil([&] { return queue.levels().empty(); }));
  // Deletes without going through the queue: the list still names 26, yet the slot turns
  // Downloadable because its state comes from the disk.
  downloads.DeleteFile(26);
  EXPECT_TRUE(listed(26)) << "DeleteFile changes no list";
  EXPECT_EQ(slot(26), DownloadSlotState::Downloadable);
}

TEST_F(DownloadQueueTest, CompletingALevelDeletesTheOtherCompletedDownloads) {
  for (int level : {12, 25, 30, 40}) {
    offer(level);
    queue.level_download_check(level);
  }
  ASSERT_TRUE(pumpUntil([&] { return queue.levels().empty(); }));
  // Of the four downloads, 40 is left out of this list and so must survive. 30 is in it, but is
  // the level just completed, so it stays too.
  for (int level : {7, 12, 25, 30}) addLevelOnce(main.fields().DeleteCheckArray, level);
  queue.DeleteFileCheck(30);
  EXPECT_FALSE(stored->exists(12));
  EXPECT_FALSE(stored->exists(25));
  EXPECT_TRUE(stored->exists(30));
  EXPECT_TRUE(stored->exists(40)) << "not completed";
  EXPECT_FALSE(listed(12));
  EXPECT_FALSE(listed(25));
  EXPECT_TRUE(listed(30));
}

}  // namespace
}  // namespace pelverine::host::downloads

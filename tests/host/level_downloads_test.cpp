// The version list, the released-level count and the fetch of the next
// level, against a loopback level server.
#include "host/downloads/level_downloads.h"

#include <gtest/gtest.h>

#include "download_fixture.h"
#include "host/level_loading.h"

namespace pelverine::host::downloads {
namespace {

using namespace std::chrono_literals;

constexpr auto kQuiet = 150ms;

// A version of 0 stands for no usable entry: 16 has text for a number, 17 is absent and 201 lies
// past the last level.
TEST(VersionListTest, ReadsLevelVersionsAndIgnoresTheRest) {
  const auto list = VersionList::parse(
      "<versions><L5>2</L5><L15>3</L15><L16>x</L16><note>hi</note><L201>9</L201></versions>");
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->loaded());
  EXPECT_EQ(list->serverVersion(5), 2);
  EXPECT_EQ(list->serverVersion(15), 3);
  EXPECT_EQ(list->serverVersion(16), 0);
  EXPECT_EQ(list->serverVersion(17), 0);
  EXPECT_EQ(list->serverVersion(201), 0);
  // Broken XML gives no list at all, not the entries read before the error. A default list reports
  // itself as not loaded, which tells it apart from a list that merely lacks a level.
  EXPECT_FALSE(VersionList::parse("<versions><L5>2</versions>"));
  EXPECT_FALSE(VersionList{}.loaded());
}

// Well-formed XML without a usable number counts as 0, while XML that does not parse gives no
// count, so a caller can keep the value it had.
TEST(VersionListTest, ReadsTheReleasedCount) {
  const struct {
    const char* xml;
    std::optional<int> count;
  } cases[] = {
      {R"(<r><onlinelevel_released id="12"/></r>)", 12},
      {R"(<r><onlinelevel_released/></r>)", 0},
      {R"(<r><onlinelevel_released id="many"/></r>)", 0},
      {R"(<r/>)", 0},
      {R"(<r><onlinelevel_released id="12">)", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.xml);
    EXPECT_EQ(parseReleasedCount(item.xml), item.count);
  }
}

// The result is rounded down: 999 of 1000 is 99.9 percent and shows 99. Too many bytes stop at
// 100. With a total of 0 there is nothing to divide by, so 5 bytes give 100 and no bytes give the
// minimum of 1.
TEST(PercentBarTest, FollowsTheBytesWithinOneToAHundred) {
  const struct {
    std::int64_t received;
    std::int64_t total;
    int percent;
  } cases[] = {{0, 100, 1},     {50, 100, 50}, {999, 1000, 99}, {100, 100, 100},
               {150, 100, 100}, {5, 0, 100},   {0, 0, 1}};
  for (const auto& item : cases) {
    EXPECT_EQ(percentOf(item.received, item.total), item.percent)
        << item.received << " of " << item.total;
  }
}

// main is declared before downloads because downloads is constructed with it.
class LevelDownloadsTest : public testing::DownloadFixture {
 protected:
  LevelDownloadsTest() : main(dir), downloads(levelServer(), main) {}

  // Puts a version 1 pack straight on disk without a download, so the installed version is not
  // touched. A failed ASSERT leaves only this helper, and the calling test runs on.
  void store(int level) {
    const auto bytes = testing::signedLevelPack(level, 1, keys.secretKey);
    ASSERT_TRUE(stored->store(level, bytes));
  }
  // Level n sits at index n - 1, so level 15 is the entry at(14) that the tests set directly.
  std::int32_t installed(int level) {
    return main.fields().installedVersion.at(static_cast<std::size_t>(level - 1));
  }

  MainStorage main;
  LevelDownloads downloads;
};

TEST_F(LevelDownloadsTest, TheVersionListDeletesOutdatedPacksAndLaterDownloadsRaiseTheVersion) {
  for (int level : {5, 15, 16, 17}) store(level);
  // Level 15 is installed as 2 and listed as 3, so its pack is outdated. Level 16 has the starting
  // version 1 and is listed as 1, so its pack stays.
  main.fields().installedVersion.at(14) = 2;
  serve("/main/LevelVersionCheck.xml", "<v><L5>2</L5><L15>3</L15><L16>1</L16></v>");
  serve("/main/OnlineReleaseLevel.xml", R"(<r><onlinelevel_released id="12"/></r>)");
  downloads.levelVersionCheckFun();
  downloads.online_level_Game();
  // The two answers are waited for separately, as the test does not rely on which comes first.
  ASSERT_TRUE(pumpUntil([&] { return downloads.versions().loaded(); }));
  ASSERT_TRUE(pumpUntil([&] { return main.fields().onlineLevel_released == 12; }));
  EXPECT_TRUE(stored->exists(5)) << "a built-in level is never deleted";
  EXPECT_FALSE(stored->exists(15));
  EXPECT_TRUE(stored->exists(16));
  EXPECT_TRUE(stored->exists(17)) << "a level the list does not name is left alone";
  EXPECT_EQ(installed(15), 2) << "the deletion does not change the installed version";
  // Raising the version must change both the field and the record's "L15" entry, since the record
  // is what gets saved.
  downloads.raiseVersion(15, 3);
  EXPECT_EQ(installed(15), 3);
  EXPECT_EQ(main.record().get("L15").asNumber(), 3);
  EXPECT_EQ(main.record().get("onlineLevel_released").asNumber(), 12);
}

TEST_F(LevelDownloadsTest, ABadListChangesNothing) {
  store(15);
  serve("/main/LevelVersionCheck.xml", "<v><L15>3</L15>");
  serve("/main/OnlineReleaseLevel.xml", "not xml");
  downloads.levelVersionCheckFun();
  downloads.online_level_Game();
  // A rejected answer changes nothing that could be waited for, so the test pumps for a fixed time
  // instead.
  pumpFor(kQuiet * 2);
  EXPECT_FALSE(downloads.versions().loaded());
  EXPECT_TRUE(stored->exists(15));
  EXPECT_EQ(main.fields().onlineLevel_released, kBuiltInLevels);
  // With no list loaded the call has no effect, and level 15 keeps its starting version 1.
  downloads.raiseVersion(15, 3);
  EXPECT_EQ(installed(15), 1);
}

// The installed version records the pack the download brought: a server whose
// list runs ahead of its packs (or behind them) never leaves a stored level
// that cannot be opened.
TEST_F(LevelDownloadsTest, AFetchedPackRaisesTheInstalledVersionToItsOwn) {
  struct Case {
    int listed, served, installed;
  };
  // The installed version follows the pack and not the list: listed 3 but served 2 records 2, and
  // served 4 records 4. In the last case the list does not go beyond the installed 1, so 1 stays
  // although the pack is version 5, and the pack still opens.
  const Case cases[] = {{3, 2, 2}, {3, 4, 4}, {3, 3, 3}, {1, 5, 1}};
  for (const auto& item : cases) {
    // The rounds share one record and one store. Without the reset the last version would carry
    // over, and a pack still on disk would prevent the next fetch.
    main.fields().installedVersion.at(14) = 1;
    stored->remove(15);
    serve("/main/LevelVersionCheck.xml", "<v><L15>" + std::to_string(item.listed) + "</L15></v>");
    serve("/main/Game15.pvpack",
          testing::asText(testing::signedLevelPack(15, item.served, keys.secretKey)));
    downloads.levelVersionCheckFun();
    ASSERT_TRUE(pumpUntil([&] { return downloads.versions().serverVersion(15) == item.listed; }));
    downloads.CheckNextlevelValidate(14);
    ASSERT_TRUE(pumpUntil([&] { return !downloads.prefetching(); }));
    ASSERT_TRUE(stored->exists(15));
    EXPECT_EQ(installed(15), item.installed)
        << "listed " << item.listed << ", served " << item.served;
    EXPECT_TRUE(downloads.server().openStored(15, downloads.installedVersion(15)))
        << "listed " << item.listed << ", served " << item.served;
  }
}

TEST_F(LevelDownloadsTest, FetchesTheNextLevelOnlyWhenItIsDownloadableAndAbsent) {
  serve("/main/Game11.pvpack", testing::asText(testing::signedLevelPack(11, 1, keys.secretKey)));
  // The level after each is the one considered: 9 and 10 are built in, and 101 is not fetched
  // either.
  for (int level : {8, 9, 100}) downloads.CheckNextlevelValidate(level);
  EXPECT_FALSE(downloads.prefetching());
  downloads.CheckNextlevelValidate(10);
  ASSERT_TRUE(pumpUntil([&] { return stored->exists(11); }));
  // Exactly one request also proves that the three earlier calls sent nothing.
  EXPECT_EQ(served(), std::vector<std::string>{"/main/Game11.pvpack"});
  downloads.CheckNextlevelValidate(10);
  EXPECT_FALSE(downloads.prefetching()) << "a stored level is not fetched again";
}

TEST_F(LevelDownloadsTest, EachFetchAheadStoresTheLevelItWasMadeFor) {
  for (int level : {11, 21}) {
    serve("/main/" + packFileName(level),
          testing::asText(testing::signedLevelPack(level, 1, keys.secretKey)));
  }
  downloads.CheckNextlevelValidate(10);
  // Another hand-over before the first fetch has answered.
  downloads.CheckNextlevelValidate(20);
  ASSERT_TRUE(pumpUntil([&] { return !downloads.prefetching(); }));
  // Gives the fetch for level 11 time to finish if it is still under way when prefetching() turns
  // false.
  pumpFor(kQuiet);
  ASSERT_TRUE(stored->exists(21));
  // A file that merely exists could hold the other level's pack, so it is opened as level 21 too.
  EXPECT_TRUE(downloads.server().openStored(21, 1)) << "level 21's file holds level 21";
  // The first fetch ran on beside the second.
  ASSERT_TRUE(stored->exists(11));
  EXPECT_TRUE(downloads.server().openStored(11, 1));
}

TEST_F(LevelDownloadsTest, DeleteFileNeverTouchesABuiltInLevel) {
  // Level 7 gets a real file, so its survival shows that the level number protects it. Level 31
  // has none, which covers deleting a pack that is not there.
  store(7);
  store(30);
  downloads.DeleteFile(7);
  downloads.DeleteFile(30);
  downloads.DeleteFile(31);
  EXPECT_TRUE(stored->exists(7));
  EXPECT_FALSE(stored->exists(30));
}

}  // namespace
}  // namespace pelverine::host::downloads

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "host/level_hosting.h"
#include "host/level_ranges_mirrors.h"
#include "host/record/level_ranges.h"
#include "host/record/main_storage.h"

namespace pelverine::host {
namespace {

class LevelRangesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "ranges-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  static storage::Map savedGame(std::int32_t slot) {
    storage::Map record;
    record.set("saved", Value::boolean(true));
    storage::List slots;
    slots.set(0, Value::integer(slot));
    record.set("slots", slots);
    return record;
  }
  using Value = storage::Value;

  std::filesystem::path dir;
};

TEST_F(LevelRangesTest, EachLevelGoesToItsRangeFile) {
  struct Case {
    int level;
    std::optional<std::size_t> range;
  };
  for (const Case& c : {Case{1, 0}, Case{20, 0}, Case{21, 1}, Case{40, 1}, Case{41, 2}, Case{61, 3},
                        Case{80, 3}, Case{81, 4}, Case{100, 4}, Case{0, std::nullopt},
                        Case{101, std::nullopt}, Case{-3, std::nullopt}}) {
    EXPECT_EQ(rangeOf(c.level), c.range) << "level " << c.level;
  }
}

TEST_F(LevelRangesTest, FirstLaunchCreatesEmptyFilesAndAStoreWritesOnlyItsRange) {
  {
    LevelRanges ranges(dir);
    for (const char* name : kRangeFiles) {
      ASSERT_TRUE(std::filesystem::exists(dir / name)) << name;
      EXPECT_EQ(std::filesystem::file_size(dir / name), 0u) << name;
    }
    EXPECT_FALSE(ranges.recordOf(23));
    EXPECT_TRUE(ranges.store(23, savedGame(7)));
    EXPECT_FALSE(ranges.store(101, savedGame(1)));
  }
  EXPECT_EQ(std::filesystem::file_size(dir / "File1to20.conf"), 0u);
  EXPECT_EQ(std::filesystem::file_size(dir / "File81to101.conf"), 0u);

  // A new launch reads back exactly what was stored, types included.
  LevelRanges again(dir);
  auto record = again.recordOf(23);
  ASSERT_TRUE(record);
  EXPECT_EQ(Value(*record), Value(savedGame(7)));
  EXPECT_EQ(again.range(1).size(), 1u);
  EXPECT_FALSE(again.recordOf(22));
}

TEST_F(LevelRangesTest, ADamagedFileReadsAsItsLastGoodRecordOrEmpty) {
  {
    LevelRanges ranges(dir);
    ASSERT_TRUE(ranges.store(45, savedGame(3)));  // the third range is written once
    ASSERT_TRUE(ranges.store(5, savedGame(4)));
    ASSERT_TRUE(ranges.store(6, savedGame(5)));  // the first one twice
  }
  // Cut both files short: damage done by something outside the game.
  for (const char* name : {"File41to60.conf", "File1to20.conf"}) {
    std::filesystem::resize_file(dir / name, std::filesystem::file_size(dir / name) / 2);
  }

  LevelRanges ranges(dir);
  EXPECT_EQ(ranges.range(2).size(), 0u);  // nothing good came before it
  // The first range is back as its last write found it.
  ASSERT_TRUE(ranges.recordOf(5));
  EXPECT_EQ(Value(*ranges.recordOf(5)), Value(savedGame(4)));
  EXPECT_FALSE(ranges.recordOf(6));
  ASSERT_TRUE(ranges.store(50, savedGame(9)));

  LevelRanges after(dir);
  EXPECT_FALSE(after.recordOf(45));
  ASSERT_TRUE(after.recordOf(50));
  EXPECT_EQ(Value(*after.recordOf(50)), Value(savedGame(9)));
}

TEST_F(LevelRangesTest, TheStoredRecordIsSharedSoLaterWritesReachTheNextSave) {
  MainStorage main(dir);
  LevelRanges ranges(dir);
  LevelHosting hosting(ranges, main);
  storage::Map fresh = hosting.enter(7);
  fresh.set("saved", Value::boolean(true));
  // Before its first store a new record is not in the range record.
  EXPECT_FALSE(ranges.recordOf(7));

  hosting.storeData1(fresh);
  ASSERT_TRUE(ranges.recordOf(7));
  EXPECT_TRUE(ranges.recordOf(7)->sameAs(fresh));
  EXPECT_TRUE(hosting.record().sameAs(fresh));

  // The level writes on after the store; the next store of any level of the
  // range carries it to the file.
  fresh.set("obj_taken1", Value::boolean(true));
  ranges.store(8, savedGame(2));
  LevelRanges relaunched(dir);
  EXPECT_TRUE(relaunched.recordOf(7)->get("obj_taken1").boolOr(false));

  // A saved record is handed out as the range's own entry.
  LevelHosting second(relaunched, main);
  EXPECT_TRUE(second.enter(7).sameAs(*relaunched.recordOf(7)));

  // Storing nothing changes nothing.
  second.storeData1(std::nullopt);
  EXPECT_TRUE(second.record().sameAs(*relaunched.recordOf(7)));
}

TEST_F(LevelRangesTest, ASaveLinksItsRangeIntoTheMainRecordUnlessTheLevelIsCompleted) {
  MainStorage main(dir);
  LevelRanges ranges(dir);
  LevelHosting hosting(ranges, main);
  hosting.enter(23);
  hosting.storeData1(savedGame(1));
  const auto mirror = main.record().get("Object21to40").asMap();
  ASSERT_TRUE(mirror);
  EXPECT_TRUE(mirror->sameAs(ranges.range(1)));
  // Linked, not copied: a later store of the range reaches the next main write.
  ranges.store(30, savedGame(2));
  ASSERT_TRUE(main.save());
  EXPECT_EQ(MainStorage(dir).record().get("Object21to40").get("Game30"), Value(savedGame(2)));

  // A completed level's store writes its range but makes no link.
  main.fields().completed.markCompleted(45);
  hosting.enter(45);
  hosting.storeData1(storage::Map());
  EXPECT_TRUE(ranges.recordOf(45));
  EXPECT_FALSE(main.record().has("Object41to60"));
  hosting.enter(81);
  hosting.storeData1(std::nullopt);
  EXPECT_FALSE(main.record().has("Object81to101"));
}

// A cloud restore replaces the ranges its copy carries, in memory and in
// their files, so the next launch does not bring the older files back.
TEST_F(LevelRangesTest, ACloudRestoreWritesTheRangesItBringsBack) {
  storage::Map cloud;
  cloud.set("tcoin", Value::integer(500));
  cloud.set("languge", Value::text("german"));
  storage::Map cloudRange;
  cloudRange.set("Game23", savedGame(8));
  cloud.set("Object21to40", cloudRange);
  {
    MainStorage main(dir);
    LevelRanges ranges(dir);
    ranges.store(23, savedGame(1));
    ranges.store(5, savedGame(2));
    main.fields().ssnum = 23;
    main.put("ssnum", Value::integer(23));
    main.save();

    // A copy without a balance is not taken: nothing changes.
    storage::Map noBalance;
    noBalance.set("Object21to40", cloudRange);
    EXPECT_FALSE(restoreFromCloud(main, ranges, noBalance));
    EXPECT_EQ(main.record().get("ssnum"), Value::integer(23));
    EXPECT_EQ(Value(*ranges.recordOf(23)), Value(savedGame(1)));

    ASSERT_TRUE(restoreFromCloud(main, ranges, cloud));
    EXPECT_EQ(Value(*ranges.recordOf(23)), Value(savedGame(8)));
    EXPECT_TRUE(ranges.range(1).sameAs(*main.record().get("Object21to40").asMap()));
    // Absent from the copy: the field keeps its value, the range its state.
    EXPECT_EQ(main.fields().ssnum, 23);
    EXPECT_EQ(Value(*ranges.recordOf(5)), Value(savedGame(2)));
  }
  MainStorage main(dir);
  LevelRanges ranges(dir);
  EXPECT_EQ(main.fields().totalCoins, 500);
  EXPECT_EQ(main.fields().languge, "german");
  ASSERT_TRUE(ranges.recordOf(23));
  EXPECT_EQ(Value(*ranges.recordOf(23)), Value(savedGame(8)));
  EXPECT_EQ(Value(*ranges.recordOf(5)), Value(savedGame(2)));
}

// A level open while a restore replaces its range holds a state older than
// the restored one: leaving it, or going to the background, must not write
// that state back. A record it begins afterwards is its own, a level whose
// range the copy does not carry stores as before, and so does the restored
// level once it is opened again.
TEST_F(LevelRangesTest, ALevelOpenDuringACloudRestoreDoesNotStoreOverIt) {
  // A new copy for each restore: a taken copy becomes the main record.
  const auto cloud = [] {
    storage::Map copy;
    copy.set("tcoin", Value::integer(500));
    storage::Map range;
    range.set("Game23", savedGame(8));
    copy.set("Object21to40", range);
    return copy;
  };
  {
    MainStorage main(dir);
    LevelRanges ranges(dir);
    LevelHosting hosting(ranges, main);
    ranges.store(23, savedGame(1));
    storage::Map open = hosting.enter(23);
    // The level plays on a new record of its own, not stored yet.
    storage::Map playing;
    hosting.setHeldRecord([&playing] { return std::optional(playing); });
    ASSERT_TRUE(restoreFromCloud(main, ranges, cloud()));
    open.set("saved", Value::boolean(false));
    hosting.storeData1(open);
    playing.set("saved", Value::boolean(true));
    hosting.storeData1(playing);
    EXPECT_EQ(Value(*ranges.recordOf(23)), Value(savedGame(8)));
    EXPECT_EQ(main.record().get("Object21to40").get("Game23"), Value(savedGame(8)));
    // Played again from its start: the new record is the level's own.
    storage::Map again;
    hosting.storeData1(again);
    again.set("saved", Value::boolean(true));
    hosting.storeData1(again);
    EXPECT_EQ(Value(*ranges.recordOf(23)), Value(again));

    hosting.enter(5);
    hosting.storeData1(savedGame(3));
    EXPECT_EQ(Value(*ranges.recordOf(5)), Value(savedGame(3)));
    ASSERT_TRUE(restoreFromCloud(main, ranges, cloud()));
    hosting.storeData1(savedGame(4));
    EXPECT_EQ(Value(*ranges.recordOf(5)), Value(savedGame(4))) << "its range was not replaced";

    hosting.enter(23);
    hosting.storeData1(savedGame(9));
    EXPECT_EQ(Value(*ranges.recordOf(23)), Value(savedGame(9)));
  }
  LevelRanges relaunched(dir);
  EXPECT_EQ(Value(*relaunched.recordOf(23)), Value(savedGame(9)));
  EXPECT_EQ(Value(*relaunched.recordOf(5)), Value(savedGame(4)));
}

}  // namespace
}  // namespace pelverine::host

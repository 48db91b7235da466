#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "host/level_hosting.h"
#include "host/level_ranges.h"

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

TEST_F(LevelRangesTest, DamagedFileReadsAsEmptyAndIsReplacedByTheNextStore) {
  {
    LevelRanges ranges(dir);
    ASSERT_TRUE(ranges.store(45, savedGame(3)));
    ASSERT_TRUE(ranges.store(5, savedGame(4)));
  }
  // Cut the range file short: a write interrupted by something outside the game.
  const auto damaged = dir / "File41to60.conf";
  std::filesystem::resize_file(damaged, std::filesystem::file_size(damaged) / 2);

  LevelRanges ranges(dir);
  EXPECT_FALSE(ranges.recordOf(45));
  EXPECT_EQ(ranges.range(2).size(), 0u);
  ASSERT_TRUE(ranges.recordOf(5));  // the other ranges are untouched
  ASSERT_TRUE(ranges.store(50, savedGame(9)));

  LevelRanges after(dir);
  EXPECT_FALSE(after.recordOf(45));
  ASSERT_TRUE(after.recordOf(50));
  EXPECT_EQ(Value(*after.recordOf(50)), Value(savedGame(9)));
}

TEST_F(LevelRangesTest, TheStoredRecordIsSharedSoLaterWritesReachTheNextSave) {
  LevelRanges ranges(dir);
  LevelHosting hosting(ranges);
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
  LevelHosting second(relaunched);
  EXPECT_TRUE(second.enter(7).sameAs(*relaunched.recordOf(7)));

  // Storing nothing changes nothing.
  second.storeData1(std::nullopt);
  EXPECT_TRUE(second.record().sameAs(*relaunched.recordOf(7)));
}

}  // namespace
}  // namespace pelverine::host

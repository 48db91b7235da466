// The main record's launch read, restore, migrations and writes, on small
// record files written for each case.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/level_completion.h"
#include "host/record/completed_levels.h"
#include "host/record/level_lists.h"
#include "host/record/main_restore.h"
#include "host/record/main_storage.h"
#include "platform/storage/record_file.h"

namespace pelverine::host {
namespace {

using storage::List;
using storage::Map;
using storage::Value;

// Each test gets a temporary directory of its own, lays a record file in it and builds a
// MainStorage over it, whose constructor does the launch read, the restore and the migrations.
// Checks then look at three places: the typed fields, the record held in memory, and the file as
// stored() reads it back.
class MainStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "main-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own buffer, and the
    // pattern holds the real directory name only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  // A directory that is already gone is no error for remove_all.
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path file() const { return dir / kMainStorageFile; }
  void writeRecord(const Value& value) const {
    ASSERT_TRUE(storage::RecordFile(dir, kMainStorageFile).write(value));
  }
  void writeBytes(const std::string& bytes) const {
    // The bytes bypass RecordFile, so they need not form a record. The temporary stream closes at
    // the end of the statement, before any MainStorage reads the file.
    std::ofstream(file(), std::ios::binary) << bytes;
  }
  Map stored() const {
    // Reads the disk afresh, not a MainStorage's memory. A missing or unreadable file, or one that
    // holds no map, gives an empty Map, so a test's lookup fails its comparison instead of
    // dereferencing nothing.
    auto value = storage::RecordFile(dir, kMainStorageFile).read();
    return value && value->asMap() ? *value->asMap() : Map();
  }
  // Packs the numbers from entry 0 upwards: levels({0, 3, 9}) has three entries.
  static List levels(std::initializer_list<int> numbers) {
    List list;
    for (int n : numbers) list.push(Value::integer(n));
    return list;
  }
  // A list read by level number: entry N holds N, the rest are holes.
  static List indexed(std::initializer_list<int> numbers) {
    // For {0, 3, 9} the entries 0, 3 and 9 are set, with holes at 1, 2 and 4 to 8.
    List list;
    for (int n : numbers) list.set(static_cast<std::size_t>(n), Value::integer(n));
    return list;
  }

  std::filesystem::path dir;
};

// Files that restore nothing: every field starts from its default, and what
// the file holds afterwards.
TEST_F(MainStorageTest, FilesWithoutARestorableRecordLeaveEveryDefault) {
  // Its length serves as the check: the file must still be this long after a launch, which shows
  // that the launch did not replace it.
  const std::string damaged = "PVRECORD but not really a record";
  // lay prepares the file before the launch; checkFile looks at it after the launch and before the
  // first save. With no file to begin with, the launch leaves an empty one behind.
  struct Case {
    const char* name;
    std::function<void()> lay;
    std::function<void()> checkFile;
  };
  const std::vector<Case> cases = {
      {"no file", [] {}, [&] { EXPECT_EQ(std::filesystem::file_size(file()), 0u); }},
      {"empty file", [&] { writeBytes(""); },
       [&] { EXPECT_EQ(std::filesystem::file_size(file()), 0u); }},
      {"damaged file", [&] { writeBytes(damaged); },
       [&] { EXPECT_EQ(std::filesystem::file_size(file()), damaged.size()); }},
      {"a list, not a record",
       [&] {
         writeRecord(levels({1, 2}));
       },
       [&] { EXPECT_GT(std::filesystem::file_size(file()), 0u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case saved. Removing a file that does not exist is no error.
    std::filesystem::remove(file());
    c.lay();
    MainStorage main(dir);
    c.checkFile();
    // Holds for the list as well: it reads as a sound value, but it is not a map, so nothing of it
    // enters the record.
    EXPECT_EQ(main.record().size(), 0u);
    EXPECT_EQ(main.fields().totalCoins, kStartingCoins);
    EXPECT_EQ(main.fields().Fframe, 1);
    EXPECT_EQ(main.fields().ssnum, 0);
    EXPECT_EQ(main.fields().languge, "english");
    EXPECT_TRUE(main.fields().bgsoundoff);
    EXPECT_TRUE(main.fields().completed_levels_delete);
    EXPECT_EQ(main.fields().installedVersion.at(41), 1);
    // The first write stores a record holding the balance.
    ASSERT_TRUE(main.save());
    // Nothing was put under tcoin here, so save itself takes the balance from totalCoins.
    EXPECT_EQ(stored().get("tcoin"), Value::integer(kStartingCoins));
  }
}

TEST_F(MainStorageTest, ARecordWithoutABalanceIsKeptButNotRestoredUntilWrittenBack) {
  // The record has no tcoin, and that alone keeps the restore from running.
  Map record;
  record.set("ssnum", Value::integer(5));
  record.set("from_a_newer_game", Value::text("kept"));
  writeRecord(record);
  {
    MainStorage main(dir);
    EXPECT_EQ(main.fields().ssnum, 0);
    // After the launch the file is empty and the old keys live only in main.record(), until the
    // save below writes them back.
    EXPECT_EQ(std::filesystem::file_size(file()), 0u);
    EXPECT_EQ(main.record().get("ssnum"), Value::integer(5));
    main.fields().Fframe = 3;
    // The field and the record entry of a plain number are set separately.
    main.put("Fframe", Value::integer(3));
    ASSERT_TRUE(main.save());
  }
  MainStorage again(dir);
  // The save added the balance, so this launch does restore, and ssnum is 5 where the first launch
  // left it at 0.
  EXPECT_EQ(again.fields().ssnum, 5);
  EXPECT_EQ(again.fields().Fframe, 3);
  EXPECT_EQ(again.fields().totalCoins, kStartingCoins);
  EXPECT_EQ(stored().get("from_a_newer_game"), Value::text("kept"));
}

// A promotion module's kept positions and category index its lists: one
// outside them is not restored, and a cloud record holding one is refused.
TEST_F(MainStorageTest, PromotionCountsOutsideTheirListsAreNotRestored) {
  Map record;
  record.set("tcoin", Value::integer(350));
  // Of the values laid here only this 3 is usable. 0 and 17 fall outside their lists, as does
  // category 4, and 2.5 is not a whole number, so those fields keep their default of 1.
  record.set("Recomanded_promo_count", Value::integer(3));
  record.set("Trending_promo_count", Value::integer(0));
  record.set("Latest_promo_count", Value::integer(17));
  record.set("newrelease_promo_count", Value::real(2.5));
  record.set("promocategory", Value::integer(4));
  writeRecord(record);
  MainStorage main(dir);
  const MainFields& f = main.fields();
  EXPECT_EQ(f.Recomanded_promo_count, 3);
  EXPECT_EQ(f.Trending_promo_count, 1);
  EXPECT_EQ(f.Latest_promo_count, 1);
  EXPECT_EQ(f.newrelease_promo_count, 1);
  EXPECT_EQ(f.promocategory, 1);
  std::string why;
  // Stricter than the restore, which skips single values: soundRecord turns down the whole record
  // and names one offending key, even though some counts are out of range too.
  EXPECT_FALSE(soundRecord(record, &why));
  EXPECT_EQ(why, "promocategory");
}

TEST_F(MainStorageTest, RestoreCopiesPresentKeysConvertedAndIgnoresNullsAndWrongTypes) {
  Map record;
  // The balance has to be present, or none of the keys below would be restored.
  record.set("tcoin", Value::integer(350));
  // The record keeps this count as text, the form recordCompletion also leaves in the file, while
  // the field is a number.
  record.set("levels_completed_totally", Value::text("12"));
  // A real with a whole value converts to an integer; the 2.5 laid under L6 does not.
  record.set("Fframe", Value::real(4.0));
  record.set("ssnum", Value::integer(47));
  record.set("languge", Value::text("german"));
  record.set("bgsoundoff", Value::boolean(false));
  record.set("SessionNumber", Value::uinteger(7));
  // Keys count from 1 and the fields from 0: L5 lands in installedVersion.at(4), and loader_count2
  // in loader_count.at(1).
  record.set("L5", Value::integer(3));
  record.set("loader_count2", Value::integer(4));
  Map completed;
  completed.set("Game3", Value::boolean(true));
  record.set("completed", completed);
  // Null counts as absent; a value of the wrong type leaves the default.
  record.set("str3", Value::null());
  record.set("effectsoundoff", Value::integer(0));
  record.set("onlineLevel_released", Value::text("many"));
  record.set("dummyLang", Value::integer(9));
  record.set("L6", Value::real(2.5));
  record.set("fpromo1", Value::integer(6));
  writeRecord(record);

  MainStorage main(dir);
  const MainFields& f = main.fields();
  EXPECT_EQ(f.totalCoins, 350);
  EXPECT_EQ(f.levels_completed_totally, 12);
  EXPECT_EQ(f.Fframe, 4);
  EXPECT_EQ(f.ssnum, 47);
  EXPECT_EQ(f.languge, "german");
  EXPECT_FALSE(f.bgsoundoff);
  EXPECT_EQ(f.SessionNumber, 7u);
  EXPECT_EQ(f.installedVersion.at(4), 3);
  EXPECT_EQ(f.loader_count.at(1), 4);
  EXPECT_TRUE(f.completed.completed(3));
  // sameAs asks for the same map, not an equal one: field and record share it, so a mark made
  // through the field is in the record too.
  EXPECT_TRUE(f.completed.map().sameAs(*main.record().get("completed").asMap()));
  // An absent confirmation restores false: the language screen comes first.
  EXPECT_FALSE(f.LangEnter);
  EXPECT_EQ(f.str3, "");
  EXPECT_TRUE(f.effectsoundoff);
  EXPECT_EQ(f.onlineLevel_released, kBuiltInLevels);
  EXPECT_EQ(f.dummyLang, "english");
  EXPECT_EQ(f.installedVersion.at(5), 1);

  // The restore ends with the file rewritten: other owners' keys untouched,
  // the paid-hint keys written back.
  const Map file = stored();
  EXPECT_EQ(file.get("fpromo1"), Value::integer(6));
  // Conversion affects only the field; the record and the file keep the text as it was.
  EXPECT_EQ(file.get("levels_completed_totally"), Value::text("12"));
  // The key was absent from the laid record, so the restore adds it with its starting value, an
  // empty list.
  EXPECT_EQ(file.get("SarrShownHint"), Value(List()));
  EXPECT_EQ(file.get("ZSarrShownHint"), Value(List()));
  EXPECT_EQ(file.get("hintvar"), Value::boolean(false));
}

// A bad value costs only its own key: the balance and every other key are
// restored, and the write that ends the restore stores the player's balance.
TEST_F(MainStorageTest, ABadValueIsSkippedAloneAndTheBalanceSurvives) {
  // Wraps a field as a Value so that it compares directly with the laid one. Any key not named
  // here falls through to NewTotalKeyCount, so a case with another key needs its own line.
  const auto fieldOf = [](const MainFields& f, std::string_view key) {
    if (key == "Fframe") return Value::integer(f.Fframe);
    if (key == "languge") return Value::text(f.languge);
    if (key == "str3") return Value::text(f.str3);
    return Value::real(f.NewTotalKeyCount);
  };
  // taken tells whether the value reaches the field; if not, the field must equal that of a fresh
  // MainFields.
  struct Case {
    const char* key;
    Value value;
    bool taken;
  };
  // The cases sit at the edges: Fframe takes 15 but neither 0 nor 16, and str3 takes "25" and the
  // empty text but not "0", "26" or "07" with its leading zero. Text is refused for Fframe,
  // although levels_completed_totally accepts it, so conversion depends on the key.
  const std::vector<Case> cases = {
      {"Fframe", Value::integer(0), false},
      {"Fframe", Value::integer(16), false},
      {"Fframe", Value::real(2.5), false},
      {"Fframe", Value::text("3"), false},
      {"Fframe", Value::integer(15), true},
      {"languge", Value::text("klingon"), false},
      {"languge", Value::integer(4), false},
      {"languge", Value::text("thailand"), true},
      {"str3", Value::text("26"), false},
      {"str3", Value::text("0"), false},
      {"str3", Value::text("07"), false},
      {"str3", Value::text("x"), false},
      {"str3", Value::text("25"), true},
      {"str3", Value::text(""), true},
      {"NewTotalKeyCount", Value::text("9"), false},
  };
  for (const Case& c : cases) {
    // Keys repeat in the table, so the trace adds the case's index, taken from its address. That
    // works only while c is a reference into the vector.
    SCOPED_TRACE(::testing::Message() << c.key << " case " << (&c - cases.data()));
    Map record;
    record.set("tcoin", Value::integer(350));
    record.set("ssnum", Value::integer(12));
    record.set(c.key, c.value);
    writeRecord(record);
    MainStorage main(dir);
    const MainFields& f = main.fields();
    EXPECT_EQ(fieldOf(f, c.key), c.taken ? c.value : fieldOf(MainFields(), c.key));
    EXPECT_EQ(f.totalCoins, 350);
    EXPECT_EQ(f.ssnum, 12);
    EXPECT_EQ(stored().get("tcoin"), Value::integer(350));
    // The stored value itself is carried as it was.
    EXPECT_EQ(stored().get(c.key), c.value);
  }
}

// The economy's and the services' keys restore into their fields too.
TEST_F(MainStorageTest, TheNeighboursKeysRestoreWithTheirTypes) {
  Map record;
  record.set("tcoin", Value::integer(10));
  record.set("NewTotalKeyCount", Value::real(2.5));
  record.set("spinentry", Value::real(1.5e12));
  // The two keys go to separate arrays, again counted from 0: FreeCoin3 sets FreeCoin.at(2) and
  // FreeKey5 sets FreeKey.at(4). FreeCoin.at(4) must stay false, which shows that they are not
  // mixed up.
  record.set("FreeCoin3", Value::boolean(true));
  record.set("FreeKey5", Value::boolean(true));
  record.set("glitter_on", Value::boolean(false));
  record.set("ChangeIdNewCheck", Value::text("spring"));
  record.set("fpromo1", Value::integer(6));
  List spent;
  // Entries 0 to 6 stay holes, and the comparison below covers them too.
  spent.set(7, Value::integer(40));
  record.set("SpentCount", spent);
  writeRecord(record);
  MainStorage main(dir);
  const MainFields& f = main.fields();
  EXPECT_EQ(f.NewTotalKeyCount, 2.5);
  EXPECT_EQ(f.spinentry, 1.5e12);
  EXPECT_TRUE(f.FreeCoin.at(2));
  EXPECT_FALSE(f.FreeCoin.at(4));
  EXPECT_TRUE(f.FreeKey.at(4));
  EXPECT_FALSE(f.glitter_on);
  EXPECT_EQ(f.ChangeIdNewCheck, "spring");
  EXPECT_EQ(f.fpromo1, 6);
  EXPECT_EQ(Value(f.SpentCount), Value(spent));
  // The line above compares contents; this one checks that field and record hold the very same
  // list.
  EXPECT_TRUE(f.SpentCount.sameAs(*main.record().get("SpentCount").asList()));
  // Absent keys keep their starting values.
  EXPECT_EQ(f.energySpentCount.at(0), Value::text(""));
  EXPECT_EQ(f.energySpentCount.at(200), Value::integer(0));
  EXPECT_EQ(f.energySpentCount.size(), 201u);
  EXPECT_EQ(f.SpinWheelCount, 1);
  // Written back when absent, and shared with the field from then on.
  EXPECT_TRUE(main.record().get("SarrShownHint").asList()->sameAs(f.SarrShownHint));
}

TEST_F(MainStorageTest, LegacyPerLevelKeysAreFoldedIntoLists) {
  struct Case {
    const char* name;
    std::function<void(Map&)> lay;
    List entered;
    List opened;
    List walkthroughs;
  };
  // In the first case the keys for levels 3 and 9 give an entered list of 0, 3, 9. The lists built
  // here for entered levels and walkthroughs start with a 0, while the opened list holds only the
  // levels.
  const std::vector<Case> cases = {
      {"legacy keys only",
       [](Map& r) {
         r.set("isAllreadyEnter_level_3", Value::boolean(true));
         // An integer 1 counts as set, just like a boolean true.
         r.set("isAllreadyEnter_level_9", Value::integer(1));
         // Bought walkthroughs land at their level's own entry.
         r.set("isWalkthroughEnabled_level_id_3", Value::boolean(true));
         r.set("isWalkthroughEnabled_level_id_9", Value::boolean(true));
       },
       levels({0, 3, 9}), levels({3, 9}), indexed({0, 3, 9})},
      {"lists present, opened not yet checked",
       [](Map& r) {
         r.set("isAllreadyEnter_level", levels({4, 7}));
         // The opened list gains the entered levels it lacks, at its end: 7 is there already and 4
         // is appended, giving 7, 4.
         r.set("LevelOpenedArr", levels({7}));
         r.set("arrWalkthroughEnabled", levels({5}));
         // Ignored, because the entered list already exists: it stays 4, 7.
         r.set("isAllreadyEnter_level_3", Value::boolean(true));
       },
       levels({4, 7}), levels({7, 4}), levels({5})},
      {"opened already checked",
       [](Map& r) {
         r.set("isAllreadyEnter_level", levels({4}));
         // With the flag set the entered levels are not copied again, so the opened list stays
         // empty although level 4 was entered.
         r.set("ArrayChecked1", Value::boolean(true));
       },
       levels({4}), levels({}), levels({0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Map record;
    record.set("tcoin", Value::integer(10));
    c.lay(record);
    writeRecord(record);
    MainStorage main(dir);
    EXPECT_EQ(Value(main.fields().isAllreadyEnter_level), Value(c.entered));
    EXPECT_EQ(Value(main.fields().LevelOpenedArr), Value(c.opened));
    EXPECT_TRUE(main.fields().ArrayChecked1);
    const Map file = stored();
    EXPECT_EQ(file.get("isAllreadyEnter_level"), Value(c.entered));
    EXPECT_EQ(file.get("arrWalkthroughEnabled"), Value(c.walkthroughs));
    // The flag is stored with the lists, so the next launch skips the copy.
    EXPECT_EQ(file.get("ArrayChecked1"), Value::boolean(true));
  }
}

TEST_F(MainStorageTest, SharedListsAndTheCompletedMapReachTheFileWithTheNextWrite) {
  Map record;
  record.set("tcoin", Value::integer(10));
  record.set("isAllreadyEnter_level", levels({1}));
  writeRecord(record);
  MainStorage main(dir);
  // Changes made through the fields, with no further copy into the record.
  addLevelOnce(main.fields().isAllreadyEnter_level, 2);
  main.fields().completed.markCompleted(4);
  // The laid record has no completed map, so this call places the field's map in it.
  main.putCompleted();
  // Marked after putCompleted and still saved, because the record shares the map and holds no
  // copy.
  main.fields().completed.markRewardTaken(4);
  // The balance needs no put: save takes it from the field.
  main.fields().totalCoins = 99;
  ASSERT_TRUE(main.save());

  MainStorage again(dir);
  EXPECT_EQ(Value(again.fields().isAllreadyEnter_level), Value(levels({1, 2})));
  EXPECT_TRUE(again.fields().completed.completed(4));
  EXPECT_TRUE(again.fields().completed.rewardTaken(4));
  // The reward mark for level 4 sits in the same map but does not add to the count.
  EXPECT_EQ(again.fields().completed.count(), 1);
  EXPECT_EQ(again.fields().totalCoins, 99);
}

TEST_F(MainStorageTest, AFailedWriteKeepsEverythingForTheNextOne) {
  MainStorage main(dir);
  // Without its directory the file cannot be written, so the save below fails.
  std::filesystem::remove_all(dir);
  main.fields().ssnum = 8;
  main.put("ssnum", Value::integer(8));
  EXPECT_FALSE(main.save());
  EXPECT_EQ(main.record().get("ssnum"), Value::integer(8));
  // A second change joins the one that failed to reach the disk, and the next save writes both.
  main.put("Fframe", Value::integer(2));
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(main.save());
  EXPECT_EQ(stored().get("ssnum"), Value::integer(8));
  EXPECT_EQ(stored().get("Fframe"), Value::integer(2));
}

TEST_F(MainStorageTest, ACompletionIsMarkedCountedOnceAndWritten) {
  MainStorage main(dir);
  recordCompletion(main, 7);
  // Completing the same level again must neither raise the total nor list the level twice.
  recordCompletion(main, 7);
  // There is no save call before this read, since recordCompletion writes the file itself.
  const Map file = stored();
  EXPECT_EQ(file.get("levels_completed_totally"), Value::text("1"));
  EXPECT_EQ(file.get("completed").get("Game7"), Value::boolean(true));
  EXPECT_EQ(file.get("DeleteCheckArray"), Value(levels({7})));
  MainStorage again(dir);
  EXPECT_EQ(again.fields().levels_completed_totally, 1);
  EXPECT_TRUE(again.fields().completed.completed(7));
}

TEST(CompletedLevelsTest, CountsOnlyTrueMarksOfLevelsOneToAHundred) {
  // Only Game1 counts: Game2 is false, Game101 lies past the last level, Rew1 is a reward mark and
  // Game7 holds a text instead of a boolean.
  Map map;
  map.set("Game1", Value::boolean(true));
  map.set("Game2", Value::boolean(false));
  map.set("Game101", Value::boolean(true));
  map.set("Rew1", Value::boolean(true));
  map.set("Game7", Value::text("true"));
  CompletedLevels completed(map);
  EXPECT_EQ(completed.count(), 1);
  completed.markCompleted(100);
  completed.markCompleted(100);
  // Level 100 is still in range, and marking it twice adds one, so 1 becomes 2.
  EXPECT_EQ(completed.count(), 2);
  EXPECT_TRUE(completed.rewardTaken(1));
  EXPECT_FALSE(completed.rewardTaken(100));
}

}  // namespace
}  // namespace pelverine::host

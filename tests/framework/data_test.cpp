// The level state store: write-through, reset and a restore that survives
// damaged records.

#include <gtest/gtest.h>

#include <cmath>

#include "framework/state/data.h"

namespace pelverine::framework {
namespace {

// A family is a prefix, a suffix and an inclusive range, so {"Clue", "_saw", 1, 2} allows
// Clue1_saw and Clue2_saw but not Clue3_saw. Clue35_saw lies outside that range and is known only
// through extraFlags.
DataLayout smallLayout() {
  DataLayout layout;
  layout.families = {{"obj_taken", "", 1, 3}, {"Clue", "_saw", 1, 2}};
  layout.extraFlags = {"Clue35_saw"};
  layout.resumableLabels = {"main1", "main2", "zoom4"};
  return layout;
}

TEST(Data, WritesSetFlagsThroughAndRefusesUnknownNames) {
  Data data(smallLayout());
  storage::Map record;
  data.useRecord(record);

  EXPECT_TRUE(data.setFlag("Clue2_saw"));
  EXPECT_TRUE(data.setFlag("Clue35_saw"));
  EXPECT_FALSE(data.setFlag("Clue3_saw"));  // outside the family's range
  EXPECT_TRUE(data.flag("Clue2_saw"));
  // The caller's map is the working record itself, not a copy.
  EXPECT_TRUE(record.get("Clue2_saw").boolOr(false));
  EXPECT_FALSE(record.has("Clue3_saw"));

  // Clearing a flag changes the live state alone: the record keeps its true, and setFlags() lists
  // just the flags that are set now.
  data.setFlag("Clue2_saw", false);
  EXPECT_FALSE(data.flag("Clue2_saw"));
  EXPECT_TRUE(record.get("Clue2_saw").boolOr(false)) << "a flag is never written back as false";
  EXPECT_EQ(data.setFlags(), (std::vector<std::string>{"Clue35_saw"}));
}

TEST(Data, RestoresWhatWasWrittenAndResetsToANewGame) {
  storage::Map record;
  {
    // The inner scope ends this object before the second one is made, so only the record can carry
    // the state across.
    Data first(smallLayout());
    first.useRecord(record);
    first.setFlag("obj_taken2");
    first.setCurrentlabel("zoom4");
    first.setMission("task1", true);
    first.setPcount(21);
    first.setIncval(1.75);
    first.setSaveCheck(true);
    // The mark travels in the record too: the second object never calls markSaved() and still
    // reports a saved record.
    first.markSaved();
  }
  Data second(smallLayout());
  second.useRecord(record);
  second.restore();
  EXPECT_TRUE(second.flag("obj_taken2"));
  EXPECT_FALSE(second.flag("obj_taken1"));
  EXPECT_EQ(second.currentlabel(), "zoom4");
  EXPECT_TRUE(second.mission("task1"));
  EXPECT_FALSE(second.mission("task2"));
  EXPECT_EQ(second.pcount(), 21);
  EXPECT_TRUE(second.saveCheck());
  EXPECT_TRUE(second.recordSaved());

  second.resets();
  EXPECT_FALSE(second.flag("obj_taken2"));
  EXPECT_EQ(second.currentlabel(), "main1");
  EXPECT_DOUBLE_EQ(second.incval(), Data::kFactorAfterReset);
  EXPECT_TRUE(record.has("obj_taken2")) << "a reset leaves the record alone";
}

TEST(Data, DamagedRecordValuesFallBackToANewGamesValues) {
  storage::Map record;
  record.set("currentlabel", storage::Value::text("zoom99"));  // no such scene
  record.set("pcount", storage::Value::integer(5000));
  // NaN makes every ordered comparison false, so a plain test for too small or too large would let
  // it through; it needs a case of its own.
  record.set("incval", storage::Value::real(std::nan("")));
  // Neither this text nor the integer 1 below may be converted to true: a flag or mission counts
  // only when stored as a boolean.
  record.set("obj_taken1", storage::Value::text("yes"));  // wrong type
  record.set("task1", storage::Value::integer(1));
  Data data(smallLayout());
  data.useRecord(record);
  data.restore();
  EXPECT_EQ(data.currentlabel(), "main1");
  EXPECT_EQ(data.pcount(), 100);
  EXPECT_DOUBLE_EQ(data.incval(), 1.75);
  EXPECT_FALSE(data.flag("obj_taken1"));
  EXPECT_FALSE(data.mission("task1"));
}

// Reads a layout from index 1, because entry 0 is not a cell. An entry that is no integer becomes
// -1 and so shows up as a mismatch; a list with nothing after entry 0 gives an empty result.
std::vector<int> cells(const storage::List& layout) {
  std::vector<int> out;
  for (std::size_t index = 1; index < layout.size(); ++index)
    out.push_back(layout.at(index).intOr(-1));
  return out;
}

TEST(Data, LayoutArraysComeBackAsStoredAndMissingOnesAreRebuiltIntoTheRecord) {
  storage::List stored;
  stored.push(storage::Value::text(""));
  for (int step : {3, 1, 2}) stored.push(storage::Value::integer(step));
  storage::Map record;
  record.set("storearr13", storage::Value(stored));
  record.set("storearr2", storage::Value::text("damaged"));

  Data data(smallLayout());
  EXPECT_EQ(cells(data.layoutArray(5)), std::vector<int>(64, 1)) << "a new game's layout";
  data.useRecord(record);
  data.restore();
  EXPECT_EQ(cells(data.layoutArray(13)), (std::vector<int>{3, 1, 2}));
  // Numbers 1 and 20 are missing from the record and 2 holds text instead of a list; all three
  // must be rebuilt the same way.
  for (int number : {1, 2, 20}) {
    const std::string key = "storearr" + std::to_string(number);
    EXPECT_EQ(data.layoutArray(number).at(0).textOr("?"), "") << key;
    // A layout rebuilt on restore has 50 cells, whereas a new game's layout, checked above and
    // again after the reset, has 64. Keep the two sizes apart when changing either path.
    EXPECT_EQ(cells(data.layoutArray(number)), std::vector<int>(50, 1)) << key;
    const auto written = record.get(key).asList();
    // Stops the test here if no list was written, since the next check dereferences the optional.
    ASSERT_TRUE(written.has_value()) << key << " is written into the record";
    EXPECT_TRUE(written->sameAs(data.layoutArray(number))) << key;
  }

  data.resets();
  EXPECT_EQ(cells(data.layoutArray(13)), std::vector<int>(64, 1));
  EXPECT_EQ(cells(*record.get("storearr13").asList()), (std::vector<int>{3, 1, 2}))
      << "a reset leaves the record alone";
}

}  // namespace
}  // namespace pelverine::framework

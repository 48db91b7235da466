// The progress refresh over level 1's own milestone table and profile, and
// over small tables for the cap.

#include "framework/progress/level_progress.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "framework/level/profile.h"

namespace pelverine::framework::progress {
namespace {

// Runs the progress refresh on level 1's own milestone table, and on a three-step table for the
// cap, and compares the returned percentage with the store, the save record, the bar and the
// reports. The suite's setup reads the profile first, then the table, and keeps both; tests build
// a Fixture from them, which joins a flag store to a LevelProgress and notes what it shows and
// reports. Flags are set first and refresh is called after. Marks outlast their flags, so
// independent cases each need a new Fixture.
std::string readFile(const std::string& relative) {
  const std::string file = std::string(PELVERINE_SOURCE_DIR) + "/" + relative;
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_TRUE(in) << file;
  return text.str();
}

// Milestones here test flags only, so a condition holds as Data says.
bool holdsOnData(const rules::Condition& condition, const Data& data) {
  using K = rules::Condition::Kind;
  // An "and" holds when all its parts do, checked in order up to the first that fails. Any kind
  // other than a flag or an "and" fails the test and counts as not reached.
  switch (condition.kind) {
    case K::Flag:
      return data.flag(condition.name);
    case K::And:
      for (const auto& part : condition.parts) {
        if (!holdsOnData(part, data)) return false;
      }
      return true;
    default:
      ADD_FAILURE() << "unexpected condition kind in a milestone";
      return false;
  }
}

// A loaded level's progress: its store, the table and what was shown and reported.
struct Fixture {
  // The order matters: members are built as declared, and progress is given data and callbacks
  // that write to shown and reports, so it has to come last.
  Data data;
  std::vector<int> shown;
  std::vector<std::pair<int, int>> reports;
  LevelProgress progress;

  Fixture(const DataLayout& layout, MilestoneTable table, int level)
      : data(layout), progress(std::move(table), data, level, services()) {}

  // The callbacks keep a pointer to this Fixture, so it must stay at one address for as long as
  // progress lives.
  ProgressServices services() {
    ProgressServices services;
    services.holds = [this](const rules::Condition& condition) {
      return holdsOnData(condition, data);
    };
    services.show = [this](int percent) { shown.push_back(percent); };
    services.databaseRequest = [this](int level, int percent) {
      reports.emplace_back(level, percent);
    };
    return services;
  }

  // A flag the store refuses fails here by name, instead of showing up later as a wrong
  // percentage.
  void set(const std::vector<std::string>& flags) {
    for (const auto& flag : flags) ASSERT_TRUE(data.setFlag(flag)) << flag;
  }
};

class Level1Progress : public ::testing::Test {
 protected:
  // The table reader needs a store with the level's flags, so the profile must be read first; the
  // probe serves that reading only. Errors in the table are all listed, while a faulty profile
  // stops the setup at once.
  void SetUp() override {
    auto profile = readProfile(readFile("levels/level01/level.yaml"), "level.yaml");
    ASSERT_TRUE(profile.errors.empty());
    layout_ = profile.profile.data;
    Data probe(layout_);
    auto read =
        readMilestoneTable({"progress.yaml", readFile("levels/level01/progress.yaml")}, {}, probe);
    for (const auto& error : read.errors) ADD_FAILURE() << error.text();
    table_ = read.table;
  }

  // Held by pointer, so the Fixture is never moved away from under its own callbacks.
  std::unique_ptr<Fixture> fresh() { return std::make_unique<Fixture>(layout_, table_, 1); }

  // Every flag some milestone tests.
  std::vector<std::string> everyMilestoneFlag() const {
    // A flag tested by two milestones appears twice; the coverage test relies on that to find
    // duplicates.
    std::vector<std::string> flags;
    for (const auto& milestone : table_.milestones) {
      milestone.condition.forEachLeaf(
          [&](const rules::Condition& leaf) { flags.push_back(leaf.name); });
    }
    return flags;
  }

  DataLayout layout_;
  MilestoneTable table_;
};

TEST_F(Level1Progress, PercentIsTheWholePartOfReachedMilestonesTimesTheFactor) {
  struct Case {
    const char* what;
    std::vector<std::string> flags;
    int percent;
  };
  // The factor is 1.75 and the fraction is dropped: one milestone gives 1, two give 3 (3.5), three
  // give 5 (5.25) and fourteen give 24 (24.5). A group of sockets is one milestone, so two of its
  // three flags give nothing.
  const std::vector<Case> cases = {
      {"new game", {}, 0},
      {"first close-up seen", {"Clue1_saw"}, 1},
      {"it and its puzzle", {"Clue1_saw", "puzzlesolved1"}, 3},
      {"three clue close-ups", {"Clue1_saw", "Clue14_saw", "Clue15_saw"}, 5},
      {"other close-ups count nothing", {"Clue2_saw", "Clue7_saw", "Clue22_saw"}, 0},
      {"two of three cauldron sockets", {"obj_hit8", "obj_hit9"}, 0},
      {"all three", {"obj_hit8", "obj_hit9", "obj_hit10"}, 1},
      {"both objects of a shared icon", {"obj_taken27", "obj_taken28"}, 3},
      {"what is no milestone", {"obj_taken26", "obj_hit2", "open3"}, 0},
      {"the openable", {"open4"}, 1},
      {"every puzzle",
       {"puzzlesolved1", "puzzlesolved2", "puzzlesolved3", "puzzlesolved4", "puzzlesolved5",
        "puzzlesolved6", "puzzlesolved7", "puzzlesolved8", "puzzlesolved9", "puzzlesolved10",
        "puzzlesolved11", "puzzlesolved12", "puzzlesolved13", "puzzlesolved14"},
       24},
  };
  for (const Case& c : cases) {
    auto level = fresh();
    level->set(c.flags);
    EXPECT_EQ(level->progress.refresh(), c.percent) << c.what;
    EXPECT_EQ(level->data.pcount(), c.percent) << c.what;
    EXPECT_EQ(level->data.record().get("pcount").intOr(-1), c.percent) << c.what;
  }
}

// 57 times 1.75 is 99.75, whose whole part is 99, so a level with every milestone reached still
// stays below a hundred.
TEST_F(Level1Progress, AllFiftySevenMilestonesTopAtNinetyNine) {
  ASSERT_EQ(table_.milestones.size(), 57u);
  auto level = fresh();
  level->set(everyMilestoneFlag());
  EXPECT_EQ(level->progress.refresh(), 99);
  EXPECT_EQ(level->progress.reached(), 57);
  EXPECT_EQ(level->data.pcount(), 99);
  EXPECT_EQ(level->reports.back(), std::make_pair(1, 99));
}

TEST_F(Level1Progress, EachMilestoneIsOneStepOverTheFlagsItsLevelCovers) {
  // The list covers every pick-up 1..30 but 26, the fourteen puzzles, three
  // close-ups, one openable, and the item drops with the socket groups.
  std::set<std::string> covered;
  // The loops gather 29 pick-ups, 14 puzzles, 3 close-ups, 1 openable and 15 hits: 62 flags for 57
  // milestones, because some milestones need several flags together.
  for (int n = 1; n <= 30; ++n) {
    if (n != 26) covered.insert("obj_taken" + std::to_string(n));
  }
  for (int n = 1; n <= 14; ++n) covered.insert("puzzlesolved" + std::to_string(n));
  for (int n : {1, 14, 15}) covered.insert("Clue" + std::to_string(n) + "_saw");
  covered.insert("open4");
  for (int n : {3, 4, 5, 11, 12, 13, 21, 8, 9, 10, 14, 15, 16, 6, 7}) {
    covered.insert("obj_hit" + std::to_string(n));
  }
  const std::vector<std::string> tested = everyMilestoneFlag();
  // Comparing sets finds flags that are missing or extra, but hides repeats; the size check after
  // it catches those.
  EXPECT_EQ(std::set<std::string>(tested.begin(), tested.end()), covered);
  EXPECT_EQ(tested.size(), covered.size()) << "a flag is tested by two milestones";

  for (const auto& milestone : table_.milestones) {
    auto level = fresh();
    // Sets all flags of one milestone, so a group is complete. A count of exactly 1 then shows
    // that they complete no other milestone as well.
    milestone.condition.forEachLeaf(
        [&](const rules::Condition& leaf) { level->data.setFlag(leaf.name); });
    level->progress.loaderinc();
    EXPECT_EQ(level->progress.reached(), 1) << "milestone " << milestone.index;
  }
}

TEST_F(Level1Progress, ResetFactorIsUsedOnceAndMarksBelongToOneGame) {
  auto level = fresh();
  Data& data = level->data;
  data.setFlag("Clue1_saw");
  data.setFlag("puzzlesolved1");
  EXPECT_EQ(level->progress.refresh(), 3);
  // A mark stays when its flag is cleared later.
  data.setFlag("puzzlesolved1", false);
  EXPECT_EQ(level->progress.refresh(), 3);

  // A new game: no marks survive, and the factor a reset leaves is used once.
  data.resets();
  // The store gets an empty record, as a new game would have. A surviving mark would show in the
  // next refresh: two marks at 3.22 would give 6, not 3.
  data.useRecord(storage::Map{});
  EXPECT_DOUBLE_EQ(data.incval(), Data::kFactorAfterReset);
  data.setFlag("Clue1_saw");
  EXPECT_EQ(level->progress.refresh(), 3);  // 1 x 3.22
  EXPECT_DOUBLE_EQ(data.incval(), 1.75);
  // The record has to carry the normal factor too, not only the store in memory.
  EXPECT_DOUBLE_EQ(data.record().get("incval").asNumber().value_or(0), 1.75);
  EXPECT_EQ(level->progress.refresh(), 1);  // 1 x 1.75

  // A restored game rebuilds its marks from the restored flags.
  data.setFlag("obj_taken27");
  storage::Map saved = data.record();
  Fixture restored(layout_, table_, 1);
  // The record is put in place before restore brings the game back from it. The percentage is then
  // the saved 1, until a refresh counts both flags again: 2 times 1.75 is 3.5, so 3.
  restored.data.useRecord(saved);
  restored.data.restore();
  EXPECT_EQ(restored.data.pcount(), 1);
  EXPECT_EQ(restored.progress.refresh(), 3);
}

// The first two refreshes change nothing, yet each adds an entry to both lists; an unchanged
// percentage is not held back.
TEST_F(Level1Progress, EveryRefreshShowsAndReportsEvenWithoutChange) {
  auto level = fresh();
  level->progress.refresh();
  level->progress.refresh();
  level->set({"Clue1_saw"});
  level->progress.refresh();
  EXPECT_EQ(level->shown, (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(level->reports, (std::vector<std::pair<int, int>>{{1, 0}, {1, 0}, {1, 1}}));
}

TEST(LevelProgressCap, BeyondAHundredTheStoreAndReportSayAHundredAndTheRecordKeepsMore) {
  DataLayout layout;
  // One family giving step1 to step3, with a factor of 40: two milestones make 80, below the cap,
  // and the third makes 120, above it.
  layout.families = {{"step", "", 1, 3}};
  layout.progressFactor = 40;
  Data probe(layout);
  auto read =
      readMilestoneTable({"caps.yaml", "milestones: {1: step1, 2: step2, 3: step3}"}, {}, probe);
  ASSERT_TRUE(read.errors.empty());
  Fixture level(layout, read.table, 7);
  level.set({"step1", "step2"});
  EXPECT_EQ(level.progress.refresh(), 80);
  level.set({"step3"});
  // The returned value is capped like the store and the report, while the record and the bar get
  // the full 120.
  EXPECT_EQ(level.progress.refresh(), 100);
  EXPECT_EQ(level.data.pcount(), 100);
  EXPECT_EQ(level.data.record().get("pcount").intOr(0), 120);
  EXPECT_EQ(level.shown.back(), 120);  // the bar shows its last step
  EXPECT_EQ(level.reports.back(), std::make_pair(7, 100));
}

}  // namespace
}  // namespace pelverine::framework::progress

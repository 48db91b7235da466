// The level-select grid's rules: which page holds a level, how the arrows
// turn the pages, and how a level's button looks from the progress fields.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "host/level_grid.h"
#include "host/record/level_lists.h"

namespace pelverine::host {
namespace {

// The page is (level - 1) / 15 + 1 in whole numbers: 47 gives 46 / 15 = 3, so page 4. Levels
// outside 1 to 200 have no page.
TEST(LevelGridTest, PagesHoldFifteenLevelsAndTurnAsTheArrowsSay) {
  struct PageCase {
    int level;
    std::optional<int> page;
  };
  for (const PageCase& c : {PageCase{1, 1}, PageCase{15, 1}, PageCase{16, 2}, PageCase{47, 4},
                            PageCase{100, 7}, PageCase{196, 14}, PageCase{200, 14},
                            PageCase{0, std::nullopt}, PageCase{201, std::nullopt}}) {
    EXPECT_EQ(pageOf(c.level), c.page) << "level " << c.level;
  }
  EXPECT_EQ(levelsOnPage(2).front(), 16);
  EXPECT_EQ(levelsOnPage(2).size(), 15u);
  // Page 7 stops at 100 with ten levels, although pageOf goes on numbering pages up to level 200.
  EXPECT_EQ(levelsOnPage(7), (std::vector<int>{91, 92, 93, 94, 95, 96, 97, 98, 99, 100}));
  EXPECT_TRUE(levelsOnPage(kEndPage).empty());

  struct TurnCase {
    int page, next, previous;
    bool previousShown, nextShown, noticeShown;
  };
  // Turning and showing are separate rules: page 4 hides the next arrow and shows the notice, yet
  // nextPage(4) is still 5. At both ends the page turns to itself.
  for (const TurnCase& c :
       {TurnCase{1, 2, 1, false, true, false}, TurnCase{3, 4, 2, true, true, false},
        TurnCase{4, 5, 3, true, false, true}, TurnCase{5, 6, 4, true, true, false},
        TurnCase{7, kEndPage, 6, true, true, false},
        TurnCase{kEndPage, kEndPage, 7, true, true, true}}) {
    EXPECT_EQ(nextPage(c.page), c.next) << "page " << c.page;
    EXPECT_EQ(previousPage(c.page), c.previous) << "page " << c.page;
    EXPECT_EQ(previousShown(c.page), c.previousShown) << "page " << c.page;
    EXPECT_EQ(nextShown(c.page), c.nextShown) << "page " << c.page;
    EXPECT_EQ(noticeShown(c.page), c.noticeShown) << "page " << c.page;
  }
}

// Level 3 is both entered and completed and must look completed; level 4 is completed without ever
// being entered.
TEST(LevelGridTest, AButtonShowsCompletedOverEnteredAndTheMarkerOnTheLevelChosenLast) {
  MainFields fields;
  addLevelOnce(fields.isAllreadyEnter_level, 2);
  addLevelOnce(fields.isAllreadyEnter_level, 3);
  fields.completed.markCompleted(3);
  fields.completed.markCompleted(4);
  fields.ssnum = 23;
  struct Case {
    int level;
    LevelSlotState state;
    bool current;
  };
  for (const Case& c :
       {Case{1, LevelSlotState::NotEntered, false}, Case{2, LevelSlotState::Entered, false},
        Case{3, LevelSlotState::Completed, false}, Case{4, LevelSlotState::Completed, false},
        Case{23, LevelSlotState::NotEntered, true}}) {
    // Availability is passed in by the caller, here from builtIn, so 23 is the one row expected to
    // be unavailable.
    const LevelButtonLook look = lookOf(fields, c.level, builtIn(c.level));
    EXPECT_EQ(look.state, c.state) << "level " << c.level;
    EXPECT_EQ(look.current, c.current) << "level " << c.level;
    EXPECT_EQ(look.available, c.level <= kBuiltInLevels) << "level " << c.level;
  }
  // No level carries the marker before one was chosen.
  fields.ssnum = 0;
  for (int level = 1; level <= kLastLevel; ++level)
    EXPECT_FALSE(lookOf(fields, level, true).current);
}

TEST(LevelGridTest, UnlockingPutsEveryLevelInTheOpenedListOnce) {
  storage::List opened;
  // Level 7 is already in the list and the unlock runs twice, so a duplicate from either would
  // push the size past kLastLevel. The loop then shows that no level is missing.
  addLevelOnce(opened, 7);
  levelUnlock(opened);
  levelUnlock(opened);
  EXPECT_EQ(opened.size(), static_cast<std::size_t>(kLastLevel));
  for (int level = 1; level <= kLastLevel; ++level) EXPECT_TRUE(holdsLevel(opened, level));
}

}  // namespace
}  // namespace pelverine::host

// The start menu's Continue rules and the missions panel's closing rules.

#include <gtest/gtest.h>

#include "framework/shared_ui/menu_rules.h"
#include "framework/shared_ui/missions_rules.h"

namespace pelverine::framework::shared_ui {
namespace {

// The smallest layout these tests need: one family of flags and two labels. The saved record below
// uses main2 so that a restored label differs from main1, where a new game starts.
DataLayout layout() {
  DataLayout made;
  made.families = {{"obj_taken", "", 1, 3}};
  made.resumableLabels = {"main1", "main2"};
  return made;
}

// Passing nullopt leaves the saveCheck key out altogether, which lets a test tell a missing value
// from a stored false.
storage::Map savedRecord(std::optional<bool> saveCheck) {
  storage::Map record;
  record.set("saved", storage::Value::text("saved"));
  record.set("obj_taken2", storage::Value::boolean(true));
  record.set("currentlabel", storage::Value::text("main2"));
  if (saveCheck) record.set("saveCheck", storage::Value::boolean(*saveCheck));
  return record;
}

TEST(Menu, OffersContinueOnlyForASavedGameThatWasNotFinished) {
  struct Case {
    const char* what;
    bool saved;
    std::optional<bool> saveCheck;
    bool needsSaveCheck;
    bool offered;
  };
  // A missing saveCheck counts like false while the level needs it. The last case has false too,
  // yet Continue is offered because the setting turns the check off.
  const Case cases[] = {
      {"no record", false, std::nullopt, true, false},
      {"saved and in play", true, true, true, true},
      {"saved but both missions closed", true, false, true, false},
      {"saved without saveCheck", true, std::nullopt, true, false},
      {"level that ignores saveCheck", true, false, false, true},
  };
  for (const Case& c : cases) {
    Data data(layout());
    // The record is handed over as a shared object, not a copy, which is what the sameAs check
    // below relies on.
    storage::Map host = c.saved ? savedRecord(c.saveCheck) : storage::Map{};
    EXPECT_EQ(enterMenu(data, host, MenuSettings{c.needsSaveCheck}), c.offered) << c.what;
    // A saved game is read into the store and its record kept as the working
    // one; otherwise the host's object is left alone.
    EXPECT_EQ(data.flag("obj_taken2"), c.saved) << c.what;
    // Reading the record and offering Continue are separate results: a saved game with both
    // missions closed is still loaded and kept, though enterMenu returns false for it.
    EXPECT_EQ(data.record().sameAs(host), c.saved) << c.what;
  }
}

TEST(Menu, ALevelMayKeyItsSavedGameOnSaveCheckInPlaceOfTheFirstPickUp) {
  DataLayout keyed = layout();
  keyed.savedGameKey = "saveCheck";
  storage::Map started;  // past its first start, nothing picked up yet
  started.set("saveCheck", storage::Value::boolean(true));
  started.set("currentlabel", storage::Value::text("main2"));
  Data data(keyed);
  // The record has no "saved" entry, so Continue can come only from the key the layout names. The
  // stored label is restored with it.
  EXPECT_TRUE(enterMenu(data, started, MenuSettings{}));
  EXPECT_EQ(data.currentlabel(), "main2");
  EXPECT_TRUE(data.record().sameAs(started));

  // A null value is no value: the game starts afresh.
  storage::Map cleared;
  cleared.set("saveCheck", storage::Value::null());
  // This entry would count under the default key. Here it must be ignored, since the layout looks
  // at saveCheck.
  cleared.set("saved", storage::Value::text("saved"));
  Data fresh(keyed);
  EXPECT_FALSE(enterMenu(fresh, cleared, MenuSettings{}));
  EXPECT_FALSE(fresh.record().sameAs(cleared));
}

TEST(Menu, PlayOverASavedGameStartsAfreshOnANewRecordAndLeavesNothingToContinue) {
  Data data(layout());
  storage::Map host = savedRecord(true);
  ASSERT_TRUE(enterMenu(data, host, MenuSettings{}));

  // The result has a value only when a saved game was replaced. The caller gets the new record
  // because the object it handed in is no longer the one in use.
  const auto fresh = playNewGame(data);
  ASSERT_TRUE(fresh.has_value());
  EXPECT_FALSE(fresh->has("saved"));
  EXPECT_TRUE(fresh->sameAs(data.record())) << "the returned record is the one now written";
  EXPECT_FALSE(data.flag("obj_taken2"));
  EXPECT_EQ(data.currentlabel(), "main1");
  // Writes a flag after the switch to find out which record receives it; the old one must stay
  // without it.
  data.setFlag("obj_taken1");
  EXPECT_FALSE(host.has("obj_taken1")) << "the old game's record is no longer written";

  // Coming back to the menu with what was stored offers no Continue.
  Data again(layout());
  EXPECT_FALSE(enterMenu(again, *fresh, MenuSettings{}));
  // Play on a new game has nothing to replace.
  EXPECT_FALSE(playNewGame(again).has_value());
}

TEST(Missions, ClosingAcknowledgesDoneMissionsAndEndsTheLevelOnlyWithBoth) {
  Data data(layout());
  data.useRecord(storage::Map{});
  // Starts as true so that the false expected after the last closing is a real change and not a
  // default.
  data.setSaveCheck(true);
  EXPECT_FALSE(missionAwaitsAcknowledgement(data));
  EXPECT_EQ(missionsLook(data).status, 0);

  // Closed with nothing done: only the first closing is remembered.
  EXPECT_EQ(closeMissions(data), CloseOutcome::KeepPlaying);
  // task_show marks that the panel has been closed at all, while task1_show and task2_show
  // acknowledge one mission each and are set only once that mission is done.
  EXPECT_TRUE(data.mission("task_show"));
  EXPECT_FALSE(data.mission("task1_show"));

  data.setMission("task1", true);
  EXPECT_TRUE(missionAwaitsAcknowledgement(data)) << "the panel reopens at the next start";
  const MissionsLook first = missionsLook(data);
  EXPECT_TRUE(first.firstDone);
  EXPECT_FALSE(first.secondDone);
  EXPECT_EQ(first.status, 1);
  EXPECT_FALSE(first.barFull);
  EXPECT_EQ(closeMissions(data), CloseOutcome::KeepPlaying);
  EXPECT_FALSE(missionAwaitsAcknowledgement(data)) << "closed once, it stays shut";
  // The fallback is the opposite of the expected value, here and for saveCheck further down, so an
  // entry missing from the record fails the check.
  EXPECT_TRUE(data.record().get("task1_show").boolOr(false));
  EXPECT_TRUE(data.saveCheck());

  data.setMission("task2", true);
  EXPECT_TRUE(missionAwaitsAcknowledgement(data));
  const MissionsLook both = missionsLook(data);
  EXPECT_EQ(both.status, 2);
  EXPECT_TRUE(both.barFull);
  // Both missions are now done and acknowledged, so this closing ends the level: it clears
  // saveCheck, which takes Continue away where the level needs it, and puts pcount at 100 in both
  // the store and the record.
  EXPECT_EQ(closeMissions(data), CloseOutcome::LevelEnds);
  EXPECT_TRUE(data.mission("task2_show"));
  EXPECT_FALSE(data.saveCheck());
  EXPECT_FALSE(data.record().get("saveCheck").boolOr(true));
  EXPECT_EQ(data.pcount(), 100);
  EXPECT_EQ(data.record().get("pcount").asInt(), 100);
}

TEST(Missions, ASecondMissionLeftUnacknowledgedReopensThePanelThoughTheFirstWasClosed) {
  Data data(layout());
  data.useRecord(storage::Map{});
  data.setMission("task1", true);
  // Sets the acknowledgement directly instead of closing the panel. The second mission must then
  // reopen it, so each mission is checked against its own mark and not against a shared one.
  data.setMission("task1_show", true);
  EXPECT_FALSE(missionAwaitsAcknowledgement(data));
  data.setMission("task2", true);
  EXPECT_TRUE(missionAwaitsAcknowledgement(data));
}

}  // namespace
}  // namespace pelverine::framework::shared_ui

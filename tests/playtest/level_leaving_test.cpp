// Leaving a level on the real game: what the level's end and the
// out-of-coins popup leave behind, the popup going once coins come back, and
// the level outliving the handler that asked to leave.

#include <gtest/gtest.h>

#include <string>

#include "host/record/level_ranges.h"
#include "playtest/game_fixture.h"
#include "shell/panels/coin_collect_clip.h"
#include "shell/panels/out_of_coins.h"

namespace pelverine::playtest {
namespace {

// The game with level 1 handed over and played in its first room.
class LevelLeaving : public GameFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(start(options()));
    ASSERT_NO_FATAL_FAILURE(openLevelOne());
    ASSERT_NO_FATAL_FAILURE(playLevelOne());
  }

  shell::LevelPlay& play() { return shell().levelPlay(); }
};

TEST_F(LevelLeaving, TheLevelFollowsThePlayersSoundSwitchesAtResumeAndStart) {
  ASSERT_FALSE(game().level()->sound()->musicMuted());
  // The player turns both off (the flags read true for on) while away: the
  // resume leaves the level's music off.
  host::MainFields& fields = game().mainStorage().fields();
  fields.bgsoundoff = false;
  fields.effectsoundoff = false;
  run("background\nresume");
  shell().continueFun();
  EXPECT_TRUE(game().level()->sound()->musicMuted());

  // A level started afterwards starts with both off.
  shell().MainMenu(false);
  driver->advance(0);
  run("tap L1\nwait 4200\ntap play_btn\nwait 1000");
  ASSERT_EQ(game().level()->gameMc().currentLabel(), "main1");
  EXPECT_TRUE(game().level()->sound()->musicMuted());
  EXPECT_TRUE(game().level()->sound()->effectsMuted());
}

TEST_F(LevelLeaving, TheRewardBoxGoesWithTheLevelAndItsRewardWaitsForTheNextCompletion) {
  shell().shared_object();
  ASSERT_TRUE(play().rewardBoxShown());
  const std::int32_t coins = shell().coins();

  // Left under the box (as the exit panel leaves): the box goes at once, and
  // nothing can pay a reward for a level no longer there.
  shell().MainMenu(false);
  EXPECT_FALSE(play().rewardBoxShown());
  driver->advance(0);
  EXPECT_EQ(shell().screen(), "gameselection");
  play().newclaimrewardfun();
  EXPECT_EQ(shell().coins(), coins);
  EXPECT_FALSE(game().completedLevels().rewardTaken(1));

  // The rating question stays until it is answered.
  run("tap no\ntap L1\nwait 4200\ntap play_btn\nwait 1000");
  shell().shared_object();
  EXPECT_TRUE(play().rewardBoxShown());
  run("tap clm\nwait 1700");
  EXPECT_GT(shell().coins(), coins);
  EXPECT_TRUE(game().completedLevels().rewardTaken(1));
}

TEST_F(LevelLeaving, TheClaimedCoinFliesItsWholeAnimationAndTheBackgroundMidFlightClosesTheBox) {
  shell().shared_object();
  ASSERT_TRUE(play().rewardBoxShown());
  const std::int32_t coins = shell().coins();
  const std::int32_t offer = play().rewardOffer();
  run("tap clm\nwait 600");
  // Paid at the claim; the coin is still on its way and the box stays.
  EXPECT_EQ(shell().coins(), coins + offer);
  const auto* coin = dynamic_cast<const display::Clip*>(driver->findShown("coinB"));
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->totalSteps(), shell::kRewardBoxFlight.steps);
  EXPECT_TRUE(coin->isPlaying());
  EXPECT_TRUE(play().rewardBoxShown());
  run("background");
  EXPECT_FALSE(play().rewardBoxShown());
  EXPECT_FALSE(play().rewardAvailable());
  EXPECT_TRUE(game().completedLevels().rewardTaken(1));
}

TEST_F(LevelLeaving, TheOutOfCoinsPopupGoesOnceAStoreVideoHasPaid) {
  game().balances().addCoins(-shell().coins());
  run("wait 1000");
  ASSERT_TRUE(play().outOfCoinsShown());
  // The store holds the charge, and with it the tick that would take the
  // popup away; the paid refresh takes it at once.
  run("tap storebtn\nwait 300\ntap mcWatchVideo\nwait 100\nwait 5100\ntap closeBtn\nwait 100");
  ASSERT_TRUE(play().outOfCoinsShown()) << "nothing is paid before the claim";
  run("tap clm1\nwait 3000");
  EXPECT_GT(shell().coins(), 0);
  EXPECT_TRUE(shell().store().shown());
  EXPECT_FALSE(play().outOfCoinsShown());
}

TEST_F(LevelLeaving, TheOutOfCoinsPopupGoesWithTheLevelAndLeavesNothingToStepBackFrom) {
  game().balances().addCoins(-shell().coins());
  run("wait 1000");
  ASSERT_TRUE(play().outOfCoinsShown());
  // It blocks no play and covers none of the room: it lies within the HUD's
  // band, and the room's hotspots and the HUD's pause take their taps.
  const display::Node* notice =
      driver->stage().find(std::string("shell_panels/") + shell::kOutOfCoinsName);
  ASSERT_NE(notice, nullptr);
  EXPECT_LE(notice->stageBounds().y + notice->stageBounds().height, 102);
  run("tap zoom1\nwait 700");
  EXPECT_EQ(game().level()->gameMc().currentLabel(), "zoom1");
  run("tap backbtn\nwait 700\ntap pausebtn\nwait 200\ntap MC\nwait 200");
  EXPECT_EQ(game().level()->gameMc().currentLabel(), "main1");
  EXPECT_TRUE(play().outOfCoinsShown());
  // Progress made since the level last stored itself.
  game().level()->data().record().set("progress_probe", storage::Value::boolean(true));

  run("tap homebtn\nwait 300");
  EXPECT_FALSE(play().outOfCoinsShown());
  EXPECT_EQ(shell().screen(), "gameselection");
  const host::LevelRanges reread(saves.path());
  const auto record = reread.recordOf(1);
  ASSERT_TRUE(record.has_value());
  EXPECT_TRUE(record->has("progress_probe"));
  // A late Home from a panel that outlived its level does not step the
  // shell back again.
  shell().MainMenu(false);
  driver->advance(0);
  EXPECT_EQ(shell().screen(), "gameselection");
}

TEST_F(LevelLeaving, TheLevelOutlivesTheHandlerThatLeavesAndItsTimerStopsAtOnce) {
  framework::LevelRoot* level = game().level();
  shell().MainMenu(false);
  // Still whole for the rest of the handler that asked.
  EXPECT_EQ(game().level(), level);
  EXPECT_EQ(level->gameMc().currentLabel(), "main1");
  EXPECT_FALSE(play().charge().running());
  driver->advance(0);
  EXPECT_EQ(game().level(), nullptr);
  const std::int32_t coins = shell().coins();
  driver->advance(3000);
  EXPECT_EQ(shell().coins(), coins);
}

}  // namespace
}  // namespace pelverine::playtest

// Paid hints on the real game in level 1: the HUD's hint button pays the
// shell, whose coin flies to the button's price tag, and the hint panel that
// a short purse brings up goes when the player reaches level select or the
// title.

#include <gtest/gtest.h>

#include "playtest/game_fixture.h"

namespace pelverine::playtest {
namespace {

class PaidHintsGame : public GameFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(start(options()));
    ASSERT_NO_FATAL_FAILURE(openLevelOne());
    ASSERT_NO_FATAL_FAILURE(playLevelOne());
  }

  shell::HintPanel& panel() { return shell().hintPanel(); }
};

TEST_F(PaidHintsGame, TheHintButtonPaysItsPriceAndItsCoinFliesToTheTag) {
  EXPECT_EQ(textIn("jk", "txt"), "-100");
  EXPECT_EQ(driver->findShown("coin5"), nullptr);

  const std::int32_t before = shell().coins();
  run("tap hint_btn\nwait 300");
  EXPECT_EQ(shell().coins(), before - 100);
  EXPECT_EQ(textIn("hud", "txtCoins"), std::to_string(shell().coins()));
  // Level 1 counts 5 towards its reward, whatever the hint cost.
  EXPECT_EQ(game().balances().helpSpent(1), 5);
  const display::Node* coin = driver->findShown("coin5");
  ASSERT_NE(coin, nullptr);
  run("wait 400");
  EXPECT_EQ(driver->findShown("coin5"), nullptr);

  // Asked again in the same state, the owned hint is shown for nothing.
  const std::int32_t after = shell().coins();
  run("tap hint_btn\nwait 700");
  EXPECT_GT(shell().coins(), after - 100);
  EXPECT_EQ(game().balances().helpSpent(1), 5);
  EXPECT_FALSE(panel().shown());
}

TEST_F(PaidHintsGame, TheShortPurseShowsThePanelWhichLevelSelectAndTheTitleReset) {
  game().balances().addCoins(50 - shell().coins());
  run("tap hint_btn\nwait 200");
  ASSERT_TRUE(panel().shown());
  EXPECT_NE(panel().hints().pendingNumber(), 0);
  EXPECT_EQ(shell().coins(), 50);
  EXPECT_EQ(textIn("mcHint11Puzzle", "txtCoins"), "50");

  // Left from under the panel (as the exit panel leaves): level select hides
  // it and forgets the request.
  shell().MainMenu(false);
  driver->advance(0);
  EXPECT_EQ(shell().screen(), "gameselection");
  EXPECT_FALSE(panel().shown());
  EXPECT_EQ(panel().hints().pendingNumber(), 0);
  EXPECT_EQ(panel().hints().pendingKind(), 0);

  // Back in the level, the back key's exit panel leads to the title, which
  // hides it too.
  run("tap L1\nwait 4200\ntap play_btn\nwait 1000\ntap hint_btn\nwait 200");
  ASSERT_TRUE(panel().shown());
  run("back\ntap exit_btn\nwait 500");
  EXPECT_EQ(shell().screen(), "title1");
  EXPECT_FALSE(panel().shown());
  EXPECT_EQ(panel().hints().pendingNumber(), 0);
}

}  // namespace
}  // namespace pelverine::playtest

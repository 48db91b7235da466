// The sign-in states over the local game services: a first start does not
// take a remembered player, a later start does once the service is ready,
// a sign-in through the chooser holds, a switch signs out and offers the
// chooser again, and the leaderboard and the level-completion offer.
#include <gtest/gtest.h>

#include "cloud/cloud_fixture.h"

namespace pelverine::shell {
namespace {

TEST(GameSignIn, SignInThroughTheChooserHoldsAndSwitchingSignsOut) {
  CloudFixture f;
  f.start();
  EXPECT_TRUE(f.signIn->isSignInFailed());
  EXPECT_FALSE(f.signIn->isConnectedToGames());

  f.signInAs(0);
  EXPECT_FALSE(f.signIn->isSignInFailed());
  EXPECT_TRUE(f.signIn->isConnectedToGames());
  EXPECT_TRUE(f.signIn->signedIn());
  EXPECT_EQ(f.shown.count("notice"), 1);
  EXPECT_EQ(f.shown.count("switch button"), 1);
  EXPECT_TRUE(f.main->fields().CloudCheck1);

  // The switch: notice, the sign-in button back, and after 250 ms the
  // chooser; cancelling leaves the player signed out.
  const int chooserBefore = f.chooser.opened;
  f.signIn->SwitchBetweenAccounts();
  f.advance(200);
  EXPECT_EQ(f.shown.count("notice"), 2);
  EXPECT_EQ(f.shown.count("sign-in button"), 1);
  EXPECT_TRUE(f.signIn->isSignInFailed());
  EXPECT_TRUE(f.signIn->isConnectedToGames());  // kept for the run
  EXPECT_EQ(f.chooser.opened, chooserBefore);
  f.advance(200);
  ASSERT_EQ(f.chooser.opened, chooserBefore + 1);
  f.chooser.pick(std::nullopt);
  f.advance(200);
  EXPECT_TRUE(f.signIn->isSignInFailed());
  EXPECT_FALSE(f.signIn->signedIn());
}

TEST(GameSignIn, ARememberedPlayerCountsFromTheSecondStartOnly) {
  {
    CloudFixture first(1);
    first.start();
    first.signInAs(1);
    ASSERT_TRUE(first.signIn->signedIn());
    first.main->fields().CloudCheck1 = true;

    // Same profile, first start again: the platform knows the player, the
    // run does not take it.
    first.build();
    first.shown.events.clear();
    first.start();
    EXPECT_TRUE(first.signIn->isSignInFailed());
    EXPECT_EQ(first.shown.count("notice"), 0);

    // The second start takes it when the service reports ready, which is
    // more than 500 ms after the start-up step.
    first.main->fields().SessionNumber = 2;
    first.build();
    first.signIn->CheckPlayGamesServices();
    first.advance(500);
    EXPECT_TRUE(first.signIn->isSignInFailed());
    first.advance(500);
    EXPECT_FALSE(first.signIn->isSignInFailed());
    EXPECT_EQ(first.shown.count("notice"), 1);
  }
}

// A sign-in asked for when the start-up check never brought the service up
// still gets its answer: the service is initialised first.
TEST(GameSignIn, SignInWithoutTheStartupCheckIsStillHeard) {
  CloudFixture f;
  f.signInAs(0);
  EXPECT_FALSE(f.signIn->isSignInFailed());
  EXPECT_EQ(f.shown.count("notice"), 1);
}

TEST(GameSignIn, LevelCompletionOffersSignInOnMultiplesOfFourAndSubmitsWhenSignedIn) {
  CloudFixture f;
  f.start();
  for (int level : {4, 5, 8}) f.signIn->levelCompleted(level);
  EXPECT_EQ(f.shown.count("login popup"), 2);

  f.main->fields().CloudCheck1 = true;  // no first check in this test
  f.signInAs(0);
  f.main->fields().levels_completed_totally = 7;
  f.signIn->levelCompleted(8);
  f.advance(200);
  EXPECT_EQ(f.shown.count("login popup"), 2);
  f.signIn->showLeaderBoard();
  f.advance(200);
  ASSERT_EQ(f.chooser.boards, 1);
  ASSERT_EQ(f.chooser.rows.size(), 1u);
  EXPECT_EQ(f.chooser.rows[0].score, 7);
  EXPECT_EQ(f.main->record().get("levels_completed_totally"), storage::Value::text("7"));
}

TEST(GameSignIn, LeaderboardAskedSignedOutOpensAfterTheFirstSignInOfTheRun) {
  CloudFixture f;
  f.main->fields().CloudCheck1 = true;
  f.start();
  f.signIn->showLeaderBoard();
  EXPECT_EQ(f.shown.count("login popup"), 1);
  EXPECT_EQ(f.chooser.boards, 0);
  f.signInAs(0);
  EXPECT_EQ(f.chooser.boards, 1);
}

}  // namespace
}  // namespace pelverine::shell

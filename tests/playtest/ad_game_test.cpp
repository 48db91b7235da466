// Interstitials on the real game with the local ad stand-in turned on: which
// game-page entries ask for one, play again, and the game given back after
// the card is closed.

#include <gtest/gtest.h>

#include <fstream>

#include "playtest/game_fixture.h"
#include "services/analytics/local_analytics_log.h"

namespace pelverine::playtest {
namespace {

class AdGame : public GameFixture {
 protected:
  void SetUp() override {
    app::GameOptions options = this->options();
    options.settings.ads.interstitials = interstitials();
    ASSERT_NO_FATAL_FAILURE(start(std::move(options)));
    // From the first start to level 1's menu, as a new player goes.
    run("wait 7100\ntap Titlecontinue\nwait 200\ntap play_mc\nwait 200\ntap L1\nwait 4200");
    ASSERT_NE(game().level(), nullptr);
  }

  virtual bool interstitials() const { return true; }

  // The card stands over the game, which waits behind it; its close plaque
  // gives the game back.
  void closeCard() {
    ASSERT_TRUE(shell().adCardShown());
    EXPECT_TRUE(shell().inBackground());
    EXPECT_TRUE(driver->findShown("adcard") != nullptr) << "the card is over everything";
    run("wait 3100\ntap closeBtn\nwait 100");
    EXPECT_FALSE(shell().adCardShown());
    EXPECT_FALSE(shell().inBackground());
    EXPECT_FALSE(shell().resumePopupShown());
  }
};

TEST_F(AdGame, TheFirstLevelOfAnInstallationOpensWithoutAnAdAndEveryLaterEntryWithOne) {
  EXPECT_FALSE(shell().adCardShown());
  run("tap play_btn\nwait 1500\ntap homebtn\nwait 800\ntap L1\nwait 100");
  closeCard();
  // The opened card was logged once.
  std::ifstream in(saves.path() / services::LocalAnalyticsLog::kFileName);
  int opened = 0;
  for (std::string line; std::getline(in, line);) {
    if (line == R"({"event":"INTERSTITIAL_AD_SUCCESS","item_id":"INTERSTITIAL_AD",)"
                R"("content_type":"INTERSTITIAL_AD_SUCCESS"})")
      ++opened;
  }
  EXPECT_EQ(opened, 1);
  // The level went on loading behind the card and is played as usual.
  run("wait 4200\ntap play_btn\nwait 1000");
  ASSERT_NE(game().level(), nullptr);
  EXPECT_EQ(game().level()->gameMc().currentLabel(), "main1");
}

TEST_F(AdGame, PlayAgainOnTheCompletePanelShowsAnAd) {
  run("tap play_btn\nwait 1000");
  ASSERT_NE(game().levelFlow(), nullptr);
  game().levelFlow()->playAgain();
  run("wait 100");
  closeCard();
  EXPECT_TRUE(game().levelFlow()->menuShown());
}

TEST_F(AdGame, AVideoHoldsTheCoinsStillWhileItPlaysAndTheLevelGoesOnAfterIt) {
  run("tap play_btn\nwait 1000");
  shell().ads().displayIncentivizedAd();
  run("wait 100");
  ASSERT_TRUE(shell().adCardShown());
  const std::int32_t coins = shell().coins();
  run("wait 2000");
  EXPECT_EQ(shell().coins(), coins) << "no charge while the video plays";
  // Left early by the corner ring: nothing earned, and the game is back.
  run("tap skipBtn\nwait 100");
  EXPECT_FALSE(shell().adCardShown());
  EXPECT_FALSE(shell().inBackground());
  run("wait 3000");
  EXPECT_LT(shell().coins(), coins) << "the charge runs again";
  EXPECT_EQ(game().level()->gameMc().currentLabel(), "main1");
}

// With no interstitial to show, the tenth minute's attempt leaves the
// level's music playing.
class AdGameWithoutInterstitials : public AdGame {
 protected:
  bool interstitials() const override { return false; }
};

TEST_F(AdGameWithoutInterstitials, TheTimedAttemptWithNothingToShowKeepsTheSound) {
  run("tap play_btn\nwait 1000");
  const auto& audio = driver->host().audio();
  ASSERT_FALSE(audio.playedSinceStopAll().empty()) << "the level's music plays";
  driver->advance(shell::AdMediation::timeItration * shell::AdMediation::adShowCount +
                  shell::AdMediation::kTimedShowDelayMs);
  EXPECT_EQ(shell().ads().adsCount(), shell::AdMediation::adShowCount);
  EXPECT_FALSE(audio.playedSinceStopAll().empty());
  EXPECT_FALSE(shell().inBackground());
  EXPECT_FALSE(shell().ads().overlayShown());
}

}  // namespace
}  // namespace pelverine::playtest

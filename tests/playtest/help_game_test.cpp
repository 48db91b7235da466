// Glitter and walkthroughs bought in level 1 on the real game, by taps: the
// glitter switch rebuilding a room but not a close-up, the walkthrough
// reel shown past the released online levels, the beginner's free video,
// and both offers gone once the level is left.

#include <gtest/gtest.h>

#include <fstream>

#include "host/record/level_lists.h"
#include "platform/display/node_ref.h"
#include "playtest/game_fixture.h"
#include "services/analytics/local_analytics_log.h"

namespace pelverine::playtest {
namespace {

constexpr const char* kLevelOneVideo = "https://video.example.com/level-1";

class HelpInGame : public GameFixture {
 protected:
  void SetUp() override {
    app::GameOptions options = this->options();
    options.settings.links.walkthroughVideos = {kLevelOneVideo};
    ASSERT_NO_FATAL_FAILURE(start(std::move(options)));
    ASSERT_NO_FATAL_FAILURE(openLevelOne());
  }

  // Plays from the menu into the first room; the HUD is built on the way.
  void play() { playLevelOne(); }
  shell::LevelHelp& help() { return game().shell().help(); }
  host::MainFields& fields() { return game().mainStorage().fields(); }
  std::string label() { return game().level()->gameMc().currentLabel(); }
  std::string glitterLook() {
    const auto* button = dynamic_cast<const display::Clip*>(driver->findShown("Glow_btn"));
    return button != nullptr ? button->currentLabel() : "";
  }
};

TEST_F(HelpInGame, SwitchingGlitterRebuildsARoomWithTheNoticeButLeavesACloseUp) {
  play();
  // The first level ever loaded has glitter free and on, with no price tag.
  EXPECT_TRUE(game().level()->glitterOn());
  EXPECT_EQ(glitterLook(), "on");
  EXPECT_FALSE(shown("gtxt"));
  const std::int32_t coins = game().shell().coins();

  // The room's set-up builds the HUD anew: its old button goes.
  const display::NodeRef before = driver->findShown("Glow_btn")->ref();
  run("tap Glow_btn\nwait 100");
  ASSERT_EQ(help().glitterPanel().step(), economy::GlitterStep::turnOff);
  run("tap btnConfirm3\nwait 100");
  EXPECT_FALSE(game().level()->glitterOn());
  EXPECT_EQ(before.get(), nullptr);
  EXPECT_TRUE(help().noticeShown());
  EXPECT_EQ(label(), "main1");
  EXPECT_EQ(glitterLook(), "off");

  // In a close-up glitter comes back on without a rebuild or a notice.
  help().hideAll();
  run("tap zoom1\nwait 300");
  const std::string closeUp = label();
  ASSERT_NE(closeUp, "main1");
  const display::NodeRef kept = driver->findShown("Glow_btn")->ref();
  run("tap Glow_btn\nwait 100");
  ASSERT_EQ(help().glitterPanel().step(), economy::GlitterStep::freeOn);
  run("tap btnConfirm\nwait 100");
  EXPECT_TRUE(game().level()->glitterOn());
  EXPECT_NE(kept.get(), nullptr);
  EXPECT_EQ(label(), closeUp);
  EXPECT_FALSE(help().noticeShown());
  EXPECT_EQ(glitterLook(), "on");
  // Two seconds or so of play were charged; the switches cost nothing.
  EXPECT_GE(game().shell().coins(), coins - 5);
  // Each press of the button and the switch off were logged, the free switch
  // back on not being a purchase.
  std::ifstream in(saves.path() / services::LocalAnalyticsLog::kFileName);
  std::vector<std::string> glitter;
  for (std::string line; std::getline(in, line);)
    if (line.find("GLITTER") != std::string::npos) glitter.push_back(line);
  EXPECT_EQ(
      glitter,
      (std::vector<std::string>{
          R"({"event":"CLICK_GLITTER","level_name":"Gliter Button Clicked 1","content_type":"CLICK_GLITTER"})",
          R"({"event":"CLICK_GLITTER_OFF","level_name":"Gliter OFF 1","content_type":"CLICK_GLITTER_OFF"})",
          R"({"event":"CLICK_GLITTER","level_name":"Gliter Button Clicked 1","content_type":"CLICK_GLITTER"})"}));
}

TEST_F(HelpInGame, OneCoinShortTheJarOpensTheStoreAndChargesNothing) {
  fields().freeGlow = 0;
  host::removeLevel(fields().arrGliterEnabled, 1);
  fields().totalCoins = economy::REQUIRED_GLITER_COINS;
  play();
  ASSERT_TRUE(shown("gtxt"));
  // The charge took a coin or two in the first room.
  ASSERT_LT(game().shell().coins(), economy::REQUIRED_GLITER_COINS);
  run("tap Glow_btn\nwait 100");
  EXPECT_FALSE(help().glitterShown());
  EXPECT_TRUE(game().shell().store().shown());
  EXPECT_EQ(game().shell().store().selectedState(), economy::kGlitterStoreReason);
  EXPECT_FALSE(help().glitter().switchedOn(1));
}

TEST_F(HelpInGame, LeavingTheLevelTakesBothOffersDown) {
  // Glitter not free here, and the walkthrough reel offered.
  fields().freeGlow = 0;
  fields().onlineLevel_released = 0;
  fields().Expert_var = true;
  play();
  host::removeLevel(fields().arrGliterEnabled, 1);
  run("tap Glow_btn\nwait 100");
  ASSERT_EQ(help().glitterPanel().step(), economy::GlitterStep::buy);
  game().shell().MainMenu(false);
  driver->advance(0);
  EXPECT_FALSE(help().glitterShown());
  // A confirm that still reached the rules would find no offer: no charge.
  const std::int32_t coins = game().shell().coins();
  help().glitter().confirm();
  EXPECT_EQ(game().shell().coins(), coins);
  EXPECT_FALSE(help().glitter().switchedOn(1));
  // Without an offer it leads to the store, as a short purse does; closed again.
  EXPECT_TRUE(game().shell().store().shown());
  game().shell().store().close();

  run("tap L1\nwait 4200");
  play();
  run("tap walk_btn\nwait 100");
  ASSERT_TRUE(help().walkthroughShown());
  run("back\nwait 100\ntap exit_btn\nwait 500");
  EXPECT_FALSE(help().walkthroughShown());
  EXPECT_FALSE(help().walkthrough().offerStands());
}

TEST_F(HelpInGame, TheReelShowsPastTheReleasedLevelsAndSellsTheVideoOnce) {
  play();
  // Level 1 is within the ten released online levels.
  EXPECT_FALSE(shown("walk_btn"));
  EXPECT_FALSE(shown("walk_btn_base"));

  fields().onlineLevel_released = 0;
  fields().Beginner_var = true;
  fields().Expert_var = true;
  game().shell().MainMenu(false);
  driver->advance(0);
  run("tap L1\nwait 4200");
  play();
  ASSERT_TRUE(shown("walk_btn"));
  const std::int32_t before = game().shell().coins();
  run("tap walk_btn\nwait 100");
  ASSERT_EQ(help().walkthroughPanel().step(), economy::WalkthroughStep::buy);
  EXPECT_EQ(help().walkthrough().price(), 25);
  run("tap btnConfirm\nwait 100");
  EXPECT_FALSE(help().walkthroughShown());
  EXPECT_EQ(driver->openedLinks().back(), kLevelOneVideo);
  EXPECT_LE(game().shell().coins(), before - 25);
  EXPECT_GE(game().shell().coins(), before - 25 - 2);

  // Bought: it opens again from its own step, free.
  const std::int32_t paid = game().shell().coins();
  run("tap walk_btn\nwait 100");
  ASSERT_EQ(help().walkthroughPanel().step(), economy::WalkthroughStep::bought);
  run("tap btnConfirm2");
  EXPECT_EQ(driver->openedLinks().size(), 2u);
  EXPECT_EQ(game().shell().coins(), paid);
}

TEST_F(HelpInGame, ABeginnerGetsLevelOnesVideoAtOnce) {
  fields().onlineLevel_released = 0;
  fields().Beginner_var = true;
  play();
  const std::int32_t coins = game().shell().coins();
  run("tap walk_btn");
  EXPECT_FALSE(help().walkthroughShown());
  EXPECT_EQ(driver->openedLinks(), std::vector<std::string>{kLevelOneVideo});
  EXPECT_EQ(game().shell().coins(), coins);
}

}  // namespace
}  // namespace pelverine::playtest

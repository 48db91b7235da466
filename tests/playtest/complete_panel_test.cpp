// The level-complete panel on the real game: what the shell wires and writes
// on it at each completion, the link question every outbound link passes,
// the rate-me question, and sharing, by real taps where a player taps.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/data_paths.h"
#include "host/record/main_storage.h"
#include "platform/display/clip.h"
#include "platform/display/text_field.h"
#include "playtest/driver.h"
#include "playtest/game_fixture.h"
#include "playtest/script.h"
#include "playtest/temp_saves.h"
#include "services/analytics/local_analytics_log.h"
#include "shell/panels/credits_popup.h"

namespace pelverine::playtest {
namespace {

constexpr std::int64_t kLaunchLimitMs = 20000;
constexpr std::int64_t kStepMs = 100;
constexpr const char* kStorePage =
    "https://store.example.test/details?id=app.com.Brumwell.Pelverine";
constexpr const char* kStudioPage = "https://store.example.test/developer?id=studio";

// The first visible node named `name` under `node`, depth first.
const display::Node* findShown(const display::Node& node, const std::string& name) {
  if (!node.visible()) return nullptr;
  if (node.name() == name) return &node;
  for (std::size_t index = 0; index < node.childCount(); ++index) {
    if (const display::Node* found = findShown(*node.childAt(index), name)) return found;
  }
  return nullptr;
}

class CompletePanel : public GameFixture {
 protected:
  void SetUp() override {
    app::GameOptions options = this->options();
    settings::Links& links = options.settings.links;
    links.storePage = kStorePage;
    links.moreGamesPage = kStudioPage;
    for (int picture = 1; picture <= 4; ++picture) {
      links.moreGamesSlot.push_back("https://games.example.test/slot" + std::to_string(picture));
    }
    for (int picture = 1; picture <= 9; ++picture) {
      links.pictureLinks.push_back("https://games.example.test/picture" + std::to_string(picture));
    }
    for (int product = 1; product <= 3; ++product) {
      links.productPages.push_back("https://games.example.test/product" + std::to_string(product));
    }
    // The first game named, the second left to its default, the third unnamed.
    links.productNames = {"Lantern Quay", ""};
    ASSERT_NO_FATAL_FAILURE(start(std::move(options)));
    ASSERT_NO_FATAL_FAILURE(openLevelOne());
    run("wait 1000\ntap play_btn\nwait 500");
  }

  // The level reaches its end step, which builds the panel and completes.
  void finish() {
    // From a room, so that the end step's script runs at each completion.
    game().level()->gameMc().show("main1");
    game().level()->gameMc().show("end");
    driver->advance(kStepMs);
    // The level-end reward box opens over both; closed, it waits for the
    // next completion.
    if (shown("btnClose1") != nullptr) run("tap btnClose1\nwait 100");
  }

  // The first visible node named `name` on the stage, or none.
  const display::Node* shown(const std::string& name) { return findShown(driver->stage(), name); }
  std::string pictureOf(const std::string& name) {
    const auto* clip = dynamic_cast<const display::Clip*>(shown(name));
    return clip != nullptr ? clip->currentLabel() : std::string();
  }
  std::string textOf(const std::string& name) {
    const auto* field = dynamic_cast<const display::TextField*>(shown(name));
    return field != nullptr ? field->text() : std::string();
  }

  // The analytics log's lines that name `event`.
  std::vector<std::string> logged(const std::string& event) const {
    std::ifstream in(saves.path() / services::LocalAnalyticsLog::kFileName);
    std::vector<std::string> found;
    const std::string key = R"({"event":")" + event + R"(")";
    for (std::string line; std::getline(in, line);) {
      if (line.rfind(key, 0) == 0) found.push_back(line);
    }
    return found;
  }
  static bool holds(const std::vector<std::string>& lines, const std::string& item) {
    return !lines.empty() &&
           lines.back().find(R"("item_id":")" + item + R"(")") != std::string::npos;
  }
};

TEST_F(CompletePanel, PicturesTurnScoreIsOneOfElevenAndTheLastLevelHasNoNext) {
  std::set<int> scores;
  for (int divisor = 140; divisor <= 150; ++divisor) {
    scores.insert(static_cast<int>(std::lround(1'000'000.0 / divisor)));
  }
  // Five completions in a run: the slot turns 1 to 4 and back, the picture
  // link on from the stored picture; each is stored for the next start.
  const std::vector<int> slot{1, 2, 3, 4, 1};
  std::size_t completion = 0;
  for (; completion < slot.size(); ++completion) {
    SCOPED_TRACE(completion);
    finish();
    EXPECT_EQ(pictureOf("m1"), "pic" + std::to_string(slot[completion]));
    EXPECT_EQ(pictureOf("promo1"), "pic" + std::to_string(completion + 1));
    const std::string score = textOf("score1");
    EXPECT_EQ(score.find_first_not_of("0123456789"), std::string::npos) << score;
    EXPECT_TRUE(scores.contains(std::stoi(score))) << score;
    EXPECT_NE(shown("mcNext1"), nullptr);
  }
  EXPECT_EQ(host::MainStorage(saves.path()).fields().fpromo1, 6);

  // A picture stored past the ninth comes back to the first after it; the
  // last level of the catalogue shows no next.
  game().mainStorage().fields().fpromo1 = 9;
  finish();
  EXPECT_EQ(pictureOf("promo1"), "pic9");
  EXPECT_EQ(game().mainStorage().fields().fpromo1, 1);
  auto* panel = const_cast<display::Node*>(shown("mcNext1"))->parent();
  shell().complete().More_object(panel, 51);
  EXPECT_EQ(shown("mcNext1"), nullptr);
  shell().complete().More_object(panel, 50);
  EXPECT_NE(shown("mcNext1"), nullptr);
}

TEST_F(CompletePanel, RateMeReturnsAfterNoAndEndsForGoodAfterYes) {
  finish();
  ASSERT_TRUE(shell().complete().rateMe().shown());
  // The question stands over the panel: its buttons are out of reach.
  std::string error;
  EXPECT_FALSE(driver->tap(Target{"CongHome", 0, 0}, error));
  run("tap no");
  EXPECT_FALSE(shell().complete().rateMe().shown());
  EXPECT_TRUE(holds(logged("RATE"), "RATEUS_NO"));

  finish();
  ASSERT_TRUE(shell().complete().rateMe().shown());
  run("tap yes");
  EXPECT_TRUE(holds(logged("RATE"), "RATEUS_YES"));
  EXPECT_TRUE(game().mainStorage().fields().ratemeshowyes);
  // The review stand-in answers with its own note.
  driver->advance(kStepMs);
  ASSERT_TRUE(shell().localSheet().shown());
  run("tap ok");
  EXPECT_FALSE(shell().localSheet().shown());

  finish();
  EXPECT_FALSE(shell().complete().rateMe().shown());
  EXPECT_EQ(logged("RATE").size(), 2u);
}

TEST_F(CompletePanel, EveryOutboundLinkWaitsForYesButThePictureOpensAtOnce) {
  finish();
  run("tap no");
  driver->advance(kStepMs);
  const std::size_t before = driver->openedLinks().size();

  // More games: the question, its event; the shade takes a tap beside it,
  // no closes without opening.
  run("tap moreg");
  EXPECT_TRUE(shell().outbound().shown());
  EXPECT_TRUE(holds(logged("MORE_GAMES"), "After_100Levels"));
  run("tap 40 40");
  EXPECT_TRUE(shell().outbound().shown());
  run("tap no");
  EXPECT_FALSE(shell().outbound().shown());
  EXPECT_EQ(driver->openedLinks().size(), before);

  // The slot's link for its picture, after yes; the page once the question is gone.
  run("tap m1\ntap yes");
  EXPECT_FALSE(shell().outbound().shown());
  ASSERT_EQ(driver->openedLinks().size(), before + 1);
  EXPECT_EQ(driver->openedLinks().back(), "https://games.example.test/slot1");

  // The picture link: straight to its page, no question, no event.
  const std::size_t events = logged("MORE_GAMES").size();
  run("tap promo1");
  EXPECT_FALSE(shell().outbound().shown());
  ASSERT_EQ(driver->openedLinks().size(), before + 2);
  EXPECT_EQ(driver->openedLinks().back(), "https://games.example.test/picture1");
  EXPECT_EQ(logged("MORE_GAMES").size(), events);

  // The rate button: the game's own store page, no event.
  run("tap CongRate");
  EXPECT_EQ(driver->openedLinks().back(), kStorePage);
  EXPECT_TRUE(holds(logged("RATE"), "RATEUS_NO"));
}

// The credits' three link buttons, each named after its game (from the
// settings, or our own name) and each through the question to its own
// product page; only the third clicks before the question opens.
TEST_F(CompletePanel, TheCreditsLinkButtonsAskFirstAndOpenTheirOwnProductPage) {
  finish();
  run("tap no\ntap CongHome\nwait 300\ntap Credit\nwait 100");
  ASSERT_TRUE(shell().credits().shown());
  struct Case {
    const char* button;
    const char* name;
    const char* page;
    bool clicks;
  };
  const Case cases[] = {
      {"link4", "Lantern Quay", "https://games.example.test/product1", false},
      {"link6", shell::kProductNames[1], "https://games.example.test/product2", false},
      {"link15", shell::kProductNames[2], "https://games.example.test/product3", true},
  };
  const auto& heard = driver->host().audio().playedSinceStopAll();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    EXPECT_EQ(textIn(c.button, "txt"), c.name);
    const std::size_t opened = driver->openedLinks().size();
    const std::size_t sounds = heard.size();
    run(std::string("tap ") + c.button);
    EXPECT_TRUE(shell().outbound().shown());
    EXPECT_EQ(heard.size(), sounds + (c.clicks ? 1 : 0));
    EXPECT_EQ(driver->openedLinks().size(), opened);
    run("tap yes");
    EXPECT_FALSE(shell().outbound().shown());
    ASSERT_EQ(driver->openedLinks().size(), opened + 1);
    EXPECT_EQ(driver->openedLinks().back(), c.page);
  }
}

// The level's start menu and the settings panel each rate: the store page
// with its own event; only the settings panel's button clicks.
TEST_F(CompletePanel, TheLevelsAndTheSettingsRateButtonsOpenTheStorePageWithTheirEvents) {
  const auto& heard = driver->host().audio().playedSinceStopAll();
  // A press of `button` opens the store page once, logs "RATE" once with
  // `item`, and makes `clicks` sounds.
  const auto rates = [&](const std::string& button, const std::string& item, std::size_t clicks) {
    SCOPED_TRACE(button);
    const std::size_t opened = driver->openedLinks().size();
    const std::size_t sounds = heard.size();
    const std::size_t events = logged("RATE").size();
    run("tap " + button);
    ASSERT_EQ(driver->openedLinks().size(), opened + 1);
    EXPECT_EQ(driver->openedLinks().back(), kStorePage);
    EXPECT_EQ(logged("RATE").size(), events + 1);
    EXPECT_TRUE(holds(logged("RATE"), item));
    EXPECT_EQ(heard.size(), sounds + clicks);
  };
  // The level's start menu, reached again by play again.
  finish();
  run("tap no\ntap playagnbtn2\nwait 300");
  rates("ratebtn", "LevelSetting", 0);
  // The settings panel, from the title.
  run("tap play_btn\nwait 500");
  finish();
  run("tap no\ntap CongHome\nwait 300\ntap hme\nwait 300\ntap set_mc\nwait 100");
  rates("rateus", "Setting", 1);
}

TEST_F(CompletePanel, ShareShowsTheWordsAndLinkFromThePanelAndTheScreens) {
  finish();
  run("tap no");
  // The share stand-in answers later, never inside the asking handler.
  shell().complete().shareGameFun();
  EXPECT_FALSE(shell().localSheet().shown());
  driver->advance(kStepMs);
  run("tap ok\ntap sharebtn\nwait 100");
  // The words and the link shared; a plain share logs nothing.
  ASSERT_TRUE(shell().localSheet().shown());
  EXPECT_EQ(shell().localSheet().body(), std::string("Download now\n") + kStorePage);
  run("tap ok\nwait 100");
  EXPECT_FALSE(shell().localSheet().shown());
  EXPECT_TRUE(logged("SHARE_COMPLETE").empty());

  // The title's medallions: share, and more games through the question.
  run("tap CongHome\nwait 300\ntap hme\nwait 300\ntap sharebtn\nwait 100");
  EXPECT_TRUE(shell().localSheet().shown());
  run("tap ok\ntap moregames_mc");
  EXPECT_TRUE(holds(logged("MORE_GAMES"), "Title_Page"));
  run("tap yes");
  EXPECT_EQ(driver->openedLinks().back(), kStudioPage);
}

// Next on level 10, the last built-in level, goes on to level 11, which
// only the level server has: with no server set the game page ends in its
// download error. Level 1's pack stands in for level 10's, which this build
// does not hold, and the shell is sent to level 10 as its grid tile would.
TEST(CompletePanelNext, NextOnLevelTenEndsInTheDownloadErrorWithNoServer) {
  TempSaves saves;
  TempSaves packages;
  ASSERT_FALSE(saves.path().empty());
  ASSERT_FALSE(packages.path().empty());
  const std::filesystem::path built = app::packagesBesideProgram("");
  for (const auto& entry : std::filesystem::directory_iterator(built)) {
    std::filesystem::copy_file(entry.path(), packages.path() / entry.path().filename());
  }
  std::filesystem::copy_file(built / "level01.pvpack", packages.path() / "level10.pvpack");
  app::GameOptions options;
  options.paths.saves = saves.path();
  options.paths.packages = packages.path();
  Driver driver(std::move(options));
  std::string error;
  ASSERT_TRUE(driver.start(error)) << error;
  const auto waitFor = [&](const auto& done) {
    for (std::int64_t waited = 0; !done() && waited < kLaunchLimitMs; waited += kStepMs) {
      driver.advance(kStepMs);
    }
    return done();
  };
  // Past the first start's language screen to the title.
  ASSERT_TRUE(waitFor([&] { return driver.findShown("Titlecontinue") != nullptr; }));
  ASSERT_TRUE(driver.tap(Target{"Titlecontinue", 0, 0}, error)) << error;
  ASSERT_TRUE(waitFor([&] { return driver.game().shell().screen() == shell::kTitleLabel; }));
  driver.game().shell().fun(10);
  ASSERT_TRUE(waitFor(
      [&] { return driver.game().level() != nullptr && driver.findShown("play_btn") != nullptr; }));
  ASSERT_EQ(driver.game().shell().currentLevel(), 10);
  ASSERT_TRUE(driver.tap(Target{"play_btn", 0, 0}, error)) << error;
  driver.advance(500);
  driver.game().level()->gameMc().show("main1");
  driver.game().level()->gameMc().show("end");
  driver.advance(kStepMs);
  for (const char* closer : {"btnClose1", "no"}) {
    if (driver.findShown(closer) != nullptr) {
      ASSERT_TRUE(driver.tap(Target{closer, 0, 0}, error)) << error;
    }
  }
  ASSERT_NE(driver.findShown("mcNext1"), nullptr);
  ASSERT_TRUE(driver.tap(Target{"mcNext1", 0, 0}, error)) << error;
  EXPECT_TRUE(waitFor([&] { return driver.findShown("refresBtn") != nullptr; }));
  EXPECT_EQ(driver.game().shell().currentLevel(), 11);
  EXPECT_EQ(driver.game().shell().screen(), shell::kGamePageLabel);
  EXPECT_EQ(driver.game().level(), nullptr);
}

}  // namespace
}  // namespace pelverine::playtest

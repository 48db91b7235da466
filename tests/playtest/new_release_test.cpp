// The new-release frame and the new-game campaign on the real game: the
// frame from the third start on, over the start-up and over a finished
// level's complete panel when the store closes there, with its plaque asking
// before the new game's page opens; and a campaign answered by a store on
// loopback putting the badge on the news medallions.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/data_paths.h"
#include "http/loopback_server.h"
#include "platform/storage/record_file.h"
#include "playtest/driver.h"
#include "playtest/game_fixture.h"
#include "playtest/temp_saves.h"
#include "services/analytics/local_analytics_log.h"
#include "services/promotion/new_game_promotion.h"

namespace pelverine::playtest {
namespace {

class NewRelease : public GameFixture {
 protected:
  // A player who has been past the language screen, with `starts` starts
  // counted and level select reached in an earlier run or not.
  void writeRecord(std::uint32_t starts, bool entered, int completed = 0) const {
    storage::Map record;
    record.set("tcoin", storage::Value::integer(host::kStartingCoins));
    record.set("LangEnter", storage::Value::boolean(true));
    record.set("SessionNumber", storage::Value::uinteger(starts));
    record.set("IEntered", storage::Value::boolean(entered));
    record.set("Begpop_var", storage::Value::boolean(true));
    storage::Map done;
    for (int level = 1; level <= completed; ++level) {
      done.set("Game" + std::to_string(level), storage::Value::boolean(true));
    }
    record.set("completed", storage::Value(std::move(done)));
    record.set("levels_completed_totally", storage::Value::integer(completed));
    ASSERT_TRUE(storage::RecordFile(saves.path(), host::kMainStorageFile).write(record));
  }
  void startGame(app::GameOptions options = {}) {
    options.paths.saves = saves.path();
    options.paths.packages = app::packagesBesideProgram("");
    driver = std::make_unique<Driver>(std::move(options));
    std::string error;
    ASSERT_TRUE(driver->start(error)) << error;
  }
  bool at(const char* label) { return driver->game().shell().screen() == label; }
  void tap(const std::string& name) {
    std::string error;
    ASSERT_TRUE(driver->tap(Target{name, 0, 0}, error)) << error;
    driver->advance(100);
  }
  bool logged(const std::string& event) const {
    std::ifstream log(saves.path() / services::LocalAnalyticsLog::kFileName);
    for (std::string line; std::getline(log, line);) {
      if (line.find("\"" + event + "\"") != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(NewRelease, TheFrameStandsOverTheStartUpFromTheThirdStartOfAPlayerWhoReachedLevelSelect) {
  struct Case {
    std::uint32_t counted;  // the starts before this one
    bool entered;
    bool frame;
  };
  for (const Case& c :
       {Case{0, true, false}, Case{1, true, false}, Case{5, false, false}, Case{2, true, true}}) {
    SCOPED_TRACE(testing::Message()
                 << c.counted << " starts before, level select reached " << c.entered);
    driver.reset();
    writeRecord(c.counted, c.entered);
    startGame();
    ASSERT_TRUE(runUntil([&] { return at(shell::kStatsLabel); }));
    shell::ShellRoot& shell = driver->game().shell();
    EXPECT_EQ(shell.newRelease().shown(), c.frame);
    ASSERT_TRUE(runUntil([&] { return at(shell::kReleasedLabel); }));
    EXPECT_EQ(shown("newReleaseButton"), c.frame) << "it stays up through the start-up";
    ASSERT_TRUE(runUntil([&] { return at(shell::kTitleLabel); }));
    EXPECT_FALSE(shell.newRelease().shown()) << "the title's entry takes it down";
  }
}

TEST_F(NewRelease, ThePlaqueAsksBeforeTheNewGameOpensAndTheStoreClosedAtALevelsEndShowsIt) {
  writeRecord(2, true);
  app::GameOptions options;
  options.settings.links.newReleasePage = "https://store.example.com/lantern-hollow";
  options.settings.links.newReleaseName = "Lantern Hollow";
  startGame(options);
  ASSERT_TRUE(runUntil([&] { return at(shell::kPromoteLabel); }));
  shell::ShellRoot& shell = driver->game().shell();
  tap("newReleaseButton");
  EXPECT_TRUE(shell.outbound().shown());
  EXPECT_EQ(shell.outbound().waiting(), shell::OutboundLinkCode::NewRelease);
  EXPECT_TRUE(logged("NEW_RELEASE"));
  // The back key closes the question and opens the exit panel in one press.
  shell.backKey();
  EXPECT_FALSE(shell.outbound().shown());
  EXPECT_TRUE(shell.exitPanelShown());
  shell.backKey();
  ASSERT_TRUE(runUntil([&] { return at(shell::kTitleLabel); }));

  // Level 1 at its end, the complete panel up: the store opened from there
  // and closed again brings the frame back over the panel; leaving hides it.
  std::string error;
  ASSERT_TRUE(driver->chooseLevel(1, error)) << error;
  ASSERT_TRUE(runUntil([&] { return driver->game().level() != nullptr; }));
  EXPECT_FALSE(shell.newRelease().shown()) << "the game page's entry takes it down";
  driver->advance(1000);
  tap("play_btn");
  driver->game().level()->gameMc().show("end");
  driver->advance(100);
  shell.shared_object();
  driver->advance(100);
  tap("clm");
  driver->advance(3000);
  EXPECT_FALSE(shell.newRelease().shown());
  shell.store().earnCoins(0);
  ASSERT_TRUE(shell.store().shown());
  shell.store().close();
  EXPECT_TRUE(shown("newReleaseButton"));
  // Playing again takes it down, and so does leaving the level.
  shell.complete().rateMe().hide();
  tap("playagnbtn2");
  EXPECT_FALSE(shell.newRelease().shown());
  shell.newRelease().outertrue(3);
  shell.MainMenu(false);
  ASSERT_TRUE(runUntil([&] { return at(shell::kSelectLabel); }));
  EXPECT_FALSE(shell.newRelease().shown());
}

TEST_F(NewRelease, ACampaignOnTheStorePutsTheBadgeUpFromTheNextTitleEntryAndEachExitAsksAgain) {
  httplib::Server store;
  std::mutex lock;
  std::vector<std::string> asked;
  store.Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
    {
      std::lock_guard guard(lock);
      asked.push_back(request.path);
    }
    if (request.path.ends_with(".xml")) {
      response.set_content(
          R"(<offers><NewGameLaunch id="YES"/><PromoID id="app.com.example.other"/>)"
          R"(<ChangeId id="3"/></offers>)",
          "text/xml");
    } else {
      response.status = 404;
    }
  });
  http::testing::LoopbackServer loopback(store);
  const auto documents = [&] {
    std::lock_guard guard(lock);
    return std::count(asked.begin(), asked.end(),
                      std::string(services::promotion::kCampaignDocument));
  };
  const auto modules = [&] {
    std::lock_guard guard(lock);
    return std::count(asked.begin(), asked.end(),
                      std::string(services::promotion::kNewGameModuleFile));
  };
  writeRecord(1, true, 3);
  app::GameOptions options;
  options.settings.promotionAssets = loopback.url("");
  options.settings.packs.publicKey = pack::generateKeyPair().publicKey;
  startGame(options);
  ASSERT_TRUE(runUntil([&] { return at(shell::kTitleLabel); }));
  shell::ShellRoot& shell = driver->game().shell();
  // The title came before the answer, so its badge waits for the next entry.
  EXPECT_TRUE(shown("news_btn"));
  EXPECT_FALSE(shown("exm"));
  ASSERT_TRUE(runUntil([&] { return shell.newGame().newGamelaunch == "YES"; }));
  ASSERT_TRUE(runUntil([&] { return modules() == 1; })) << "a campaign for another game";
  tap("play_mc");
  EXPECT_TRUE(shown("exm"));
  tap("hme");
  EXPECT_TRUE(shown("news_btn"));
  EXPECT_TRUE(shown("exm"));
  EXPECT_EQ(documents(), 1);

  // Leaving a level through the exit panel asks again.
  std::string error;
  ASSERT_TRUE(driver->chooseLevel(1, error)) << error;
  ASSERT_TRUE(runUntil([&] { return driver->game().level() != nullptr; }));
  shell.backKey();
  tap("exit_btn");
  ASSERT_TRUE(runUntil([&] { return at(shell::kTitleLabel); }));
  ASSERT_TRUE(runUntil([&] { return documents() == 2 && modules() == 2; }));
}

}  // namespace
}  // namespace pelverine::playtest

// The cloud save on the real game, two profiles on one machine sharing the
// local game services: both sign in to one account through the settings
// panel and the account chooser; the first plays level 1 half way and
// leaves it; the second, started again, loads the cloud's copy through the
// sync popup and, after a restart, plays on from the half-played level.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <variant>

#include "app/data_paths.h"
#include "economy/balances.h"
#include "host/record/level_ranges.h"
#include "host/record/main_storage.h"
#include "playtest/driver.h"
#include "playtest/script.h"
#include "playtest/temp_saves.h"
#include "shell/cloud/cloud_shell.h"

namespace pelverine::playtest {
namespace {

// Runs `script`; an `include` is read from `folder`.
void play(Driver& driver, const std::string& script, const std::filesystem::path& folder) {
  auto parsed = parseScript(script);
  ASSERT_TRUE(std::holds_alternative<std::vector<Command>>(parsed)) << script;
  std::ostringstream out;
  for (const Command& command : std::get<std::vector<Command>>(parsed)) {
    if (const auto* include = std::get_if<Include>(&command.action)) {
      std::ifstream file(folder / include->file);
      std::stringstream text;
      text << file.rdbuf();
      ASSERT_FALSE(text.str().empty()) << include->file;
      play(driver, text.str(), folder);
      continue;
    }
    std::string error;
    ASSERT_TRUE(driver.run(command, out, error))
        << command.line << ": " << command.text << ": " << error;
  }
}

// Taps `name` when it is shown: the beginner's question, which the title
// asks only once, and the reward box, which a completion shows only while
// the level's reward is untaken.
void tapIfShown(Driver& driver, const char* name) {
  if (driver.findShown(name) == nullptr) return;
  std::string error;
  EXPECT_TRUE(driver.tap(Target{name, 0, 0}, error)) << error;
  driver.advance(300);
}

// From the title: signs in to the first account through the settings
// panel, then plays level 1 half way, to the shed yard's ring in the
// inventory, and stands back in the yard.
constexpr const char* kSignInAndPlayHalfWay =
    "tap set_mc\nwait 300\ntap gplayLogin\nwait 300\ntap acc1\nwait 2500\ntap clos\n"
    "wait 300\ntap play_mc\nwait 300\ntap L1\nwait 4200\ntap play_btn\nwait 500\n"
    "tap btn2\nwait 200\ntap btclose\nwait 200\ntap main2\ntap zoom31\ntap object5\n"
    "wait 700\ntap backbtn\nwait 300";

std::string readText(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class CloudGame : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const TempSaves* folder : {&shared, &first, &second}) {
      ASSERT_FALSE(folder->path().empty());
    }
  }

  std::unique_ptr<Driver> startOn(const std::filesystem::path& saves) {
    app::GameOptions options;
    options.paths.saves = saves;
    options.paths.packages = app::packagesBesideProgram("");
    options.paths.gameServices = shared.path();
    auto driver = std::make_unique<Driver>(std::move(options));
    std::string error;
    EXPECT_TRUE(driver->start(error)) << error;
    return driver;
  }

  // The cloud copy of the first account, as the other profile would read it.
  nlohmann::json cloudRecord() const {
    const auto games =
        nlohmann::json::parse(readText(shared.path() / "local-1.saved-games.json"), nullptr, false);
    if (!games.is_object() || !games.contains("Pelverine")) return nullptr;
    return nlohmann::json::parse(games["Pelverine"].value("content", ""), nullptr, false);
  }

  TempSaves shared;
  TempSaves first;
  TempSaves second;
};

TEST_F(CloudGame, ProgressTravelsToAnotherProfileWithItsHalfPlayedLevel) {
  const std::filesystem::path level = std::filesystem::path(PELVERINE_LEVELS_DIR) / "level01";
  // The second profile signs in first, from its title's settings: its first
  // check finds no saved game and creates one with its record.
  auto two = startOn(second.path());
  play(*two, "wait 7100\ntap Titlecontinue\nwait 1500", level);
  tapIfShown(*two, "beginer");
  play(*two, "tap set_mc\nwait 300\ntap gplayLogin\nwait 300", level);
  shell::CloudShell* cloud = two->game().shell().cloud();
  ASSERT_NE(cloud, nullptr);
  ASSERT_TRUE(cloud->localScreens().chooserShown());
  play(*two, "tap acc1\nwait 2500", level);
  EXPECT_TRUE(cloud->signIn().signedIn());
  EXPECT_TRUE(cloud->banner().shown());
  ASSERT_EQ(cloudRecord().value("levels_completed_totally", ""), "0");
  // Closing the window stores the record, as going to the background does.
  play(*two, "background", level);
  two.reset();

  // The first profile signs in to the same account (equal counts: its
  // record goes up), plays level 1 half way (the shed yard's ring) and
  // leaves it, which is a save point.
  auto one = startOn(first.path());
  play(*one, "wait 7100\ntap Titlecontinue\nwait 1500", level);
  tapIfShown(*one, "beginer");
  play(*one, kSignInAndPlayHalfWay, level);
  ASSERT_NE(one->game().level(), nullptr);
  ASSERT_TRUE(one->game().level()->data().record().has("saved"));
  play(*one, "tap homebtn\nwait 2500", level);
  ASSERT_EQ(one->game().shell().screen(), shell::kSelectLabel);
  const nlohmann::json uploaded = cloudRecord();
  ASSERT_TRUE(uploaded.contains("Object1to20")) << uploaded.dump();
  EXPECT_TRUE(uploaded["Object1to20"]["Game1"].contains("saved"));
  const std::int32_t coins = one->game().balances().coins();
  ASSERT_NE(coins, host::kStartingCoins);
  play(*one, "background", level);
  one.reset();

  // The second profile starts again, signed in by itself, and loads the
  // saved game from its settings: the sync popup compares both sides and,
  // confirmed, the cloud's progress is taken with its notice.
  two = startOn(second.path());
  play(*two, "wait 7100\nwait 1500", level);
  tapIfShown(*two, "beginer");
  cloud = two->game().shell().cloud();
  ASSERT_TRUE(cloud->signIn().isConnectedToGames());
  play(*two, "tap set_mc\nwait 300\ntap LoadcloudSave\nwait 2000", level);
  ASSERT_TRUE(cloud->sync().shown());
  play(*two, "tap LoadcloudSave\nwait 300", level);
  ASSERT_TRUE(cloud->sync().confirmShown());
  play(*two, "tap yes\nwait 600", level);
  EXPECT_FALSE(cloud->sync().shown());
  EXPECT_EQ(cloud->banner().notice(), shell::NoticeBanner::Notice::Restored);
  EXPECT_TRUE(cloud->banner().shown());
  EXPECT_EQ(two->game().balances().coins(), coins);
  play(*two, "background", level);
  two.reset();

  // After a restart the level's half-played state is there: its menu offers
  // Continue, which goes on in the shed yard.
  const host::LevelRanges ranges(second.path());
  const auto record = ranges.recordOf(1);
  ASSERT_TRUE(record.has_value());
  EXPECT_TRUE(record->has("saved"));
  auto again = startOn(second.path());
  play(*again, "wait 7100\nwait 1500", level);
  tapIfShown(*again, "beginer");
  EXPECT_EQ(again->game().balances().coins(), coins);
  play(*again, "tap play_mc\nwait 300\ntap L1\nwait 4200\ntap continue_btn\nwait 1000", level);
  ASSERT_NE(again->game().level(), nullptr);
  EXPECT_EQ(again->game().level()->gameMc().currentLabel(), "main2");
}

// Signed in, each of the four save points sends the record up: the first
// level load of the installation, the completion, the reward's claim and
// leaving a level in play; leaving from the level's menu does not.
TEST_F(CloudGame, TheSavePointsSendTheRecordUp) {
  const std::filesystem::path level = std::filesystem::path(PELVERINE_LEVELS_DIR) / "level01";
  auto game = startOn(first.path());
  play(*game, "wait 7100\ntap Titlecontinue\nwait 1500", level);
  tapIfShown(*game, "beginer");
  play(*game,
       "tap set_mc\nwait 300\ntap gplayLogin\nwait 300\ntap acc1\nwait 2500\ntap clos\n"
       "wait 300",
       level);
  ASSERT_EQ(cloudRecord().value("OTL_Complete", false), false);
  play(*game, "tap play_mc\nwait 300\ntap L1\nwait 4200", level);
  ASSERT_NE(game->game().level(), nullptr);
  EXPECT_EQ(cloudRecord().value("OTL_Complete", false), true);

  // Leaving from the menu (as the exit panel leaves), with a balance the
  // cloud has not seen.
  economy::Balances& balances = game->game().balances();
  balances.addCoins(7);
  balances.updateCoins();
  game->game().shell().MainMenu(false);
  game->advance(2500);
  ASSERT_EQ(game->game().shell().screen(), shell::kSelectLabel);
  EXPECT_NE(cloudRecord().value("tcoin", 0), balances.coins());

  // In play, leaving is a save point.
  play(*game, "tap L1\nwait 4200\ntap play_btn\nwait 1000\ntap homebtn\nwait 2500", level);
  EXPECT_EQ(cloudRecord().value("tcoin", 0), balances.coins());

  // The completion, then the reward's claim.
  play(*game, "tap L1\nwait 4200\ntap play_btn\nwait 1000", level);
  game->game().shell().shared_object();
  // The level stands at its end: no second is charged any more.
  game->game().shell().levelPlay().charge().stop();
  game->advance(2500);
  EXPECT_EQ(cloudRecord().value("levels_completed_totally", ""), "1");
  const std::int32_t before = balances.coins();
  play(*game, "tap clm\nwait 2500", level);
  ASSERT_GT(balances.coins(), before);
  EXPECT_EQ(cloudRecord().value("tcoin", 0), balances.coins());
}

// A cloud copy that is ahead is taken at the installation's first sign-in
// whatever is on screen, also while a level is open: leaving that level
// afterwards does not store its older state over the level's restored one.
TEST_F(CloudGame, ACopyTakenWhileALevelIsOpenKeepsItsLevelWhenTheLevelIsLeft) {
  const std::filesystem::path level = std::filesystem::path(PELVERINE_LEVELS_DIR) / "level01";
  // The first profile signs in, plays level 1 half way and leaves it: its
  // record goes up with the half-played level.
  auto one = startOn(first.path());
  play(*one, "wait 7100\ntap Titlecontinue\nwait 1500", level);
  tapIfShown(*one, "beginer");
  play(*one, kSignInAndPlayHalfWay, level);
  play(*one, "tap homebtn\nwait 2500\nbackground", level);
  one.reset();
  // The copy counts more completed levels than a new player has.
  const std::filesystem::path file = shared.path() / "local-1.saved-games.json";
  auto games = nlohmann::json::parse(readText(file));
  nlohmann::json copy = cloudRecord();
  ASSERT_TRUE(copy["Object1to20"]["Game1"].contains("saved"));
  copy["levels_completed_totally"] = "3";
  games["Pelverine"]["content"] = copy.dump();
  std::ofstream(file) << games.dump();

  // The second profile, new, opens level 1 and plays into its first room;
  // there it signs in, and its first check takes the copy.
  auto two = startOn(second.path());
  play(*two, "wait 7100\ntap Titlecontinue\nwait 1500", level);
  tapIfShown(*two, "beginer");
  play(*two, "tap play_mc\nwait 300\ntap L1\nwait 4200\ntap play_btn\nwait 500", level);
  ASSERT_NE(two->game().level(), nullptr);
  ASSERT_FALSE(two->game().level()->data().record().has("saved"));
  shell::CloudShell* cloud = two->game().shell().cloud();
  ASSERT_NE(cloud, nullptr);
  cloud->login();
  two->advance(300);
  ASSERT_TRUE(cloud->localScreens().chooserShown());
  play(*two, "tap acc1\nwait 2500", level);
  ASSERT_EQ(two->game().mainStorage().fields().levels_completed_totally, 3);
  play(*two, "tap homebtn\nwait 2500\nbackground", level);
  two.reset();

  const auto record = host::LevelRanges(second.path()).recordOf(1);
  ASSERT_TRUE(record.has_value());
  EXPECT_TRUE(record->has("saved")) << "the restored half-played level is kept";
}

}  // namespace
}  // namespace pelverine::playtest

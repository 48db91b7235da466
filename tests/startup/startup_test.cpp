// The start-up chain's order and timing, the back key's exit panel on each
// screen, and what going to the background and quitting write to disk, on
// the real game with a fresh data folder and the headless host's clock, and
// which sounds the title's entry and the loading page's Home leave heard.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/data_paths.h"
#include "host/record/level_ranges.h"
#include "host/record/main_storage.h"
#include "playtest/driver.h"
#include "playtest/script.h"
#include "playtest/temp_saves.h"
#include "shell/kit/shell_sound.h"

namespace pelverine::playtest {
namespace {

constexpr std::int64_t kLimitMs = 20000;
constexpr std::int64_t kTickMs = 10;
constexpr std::int64_t kChainMs = 4000;

class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(saves_.path().empty());
    app::GameOptions options;
    options.paths.saves = saves_.path();
    options.paths.packages = app::packagesBesideProgram("");
    driver_ = std::make_unique<Driver>(std::move(options));
    std::string error;
    ASSERT_TRUE(driver_->start(error)) << error;
  }

  shell::ShellRoot& shell() { return driver_->game().shell(); }

  // Lets time pass in small ticks until `done`; false when it never is.
  bool advanceUntil(const std::function<bool()>& done, std::int64_t tickMs = kTickMs) {
    for (std::int64_t waited = 0; !done(); waited += tickMs) {
      if (waited >= kLimitMs) return false;
      driver_->advance(tickMs);
    }
    return true;
  }

  // Plays script lines as the play-test tool does; false at the first that fails.
  bool play(std::string_view script) {
    auto parsed = parseScript(script);
    auto* commands = std::get_if<std::vector<Command>>(&parsed);
    if (commands == nullptr) return false;
    std::ostringstream out;
    std::string error;
    for (const Command& command : *commands) {
      if (!driver_->run(command, out, error)) {
        ADD_FAILURE() << command.text << ": " << error;
        return false;
      }
    }
    return true;
  }

  bool toLevelOne() {
    return advanceUntil([&] { return shell().screenShown(); }) &&
           play("tap Titlecontinue\nwait 200\ntap play_mc\nwait 200\ntap L1\n") &&
           advanceUntil([&] { return shell().levelLoaded(); });
  }

  std::filesystem::path mainFile() const { return saves_.path() / host::kMainStorageFile; }

  TempSaves saves_;
  std::unique_ptr<Driver> driver_;
};

TEST_F(Startup, ChainRunsItsStepsInOrderOnTimeAndEndsOnTheLanguageScreen) {
  // Each step and when it began, in virtual milliseconds.
  std::vector<std::pair<std::string, std::int64_t>> steps;
  ASSERT_TRUE(advanceUntil(
      [&] {
        const std::string now = shell().screen();
        if (steps.empty() || steps.back().first != now) steps.emplace_back(now, driver_->nowMs());
        return shell().screenShown();
      },
      1));
  // Launch, then the chain; "native" hands over to the first screen at once,
  // on a first start the language screen.
  const std::vector<std::pair<std::string, std::int64_t>> expected = {
      {"declaration", 0}, {"purchase", 500},  {"signin", 1000},  {"stats", 1500},
      {"promote", 2500},  {"released", 3500}, {"lang", kChainMs}};
  ASSERT_EQ(steps.size(), expected.size() + 1) << "launch, then the chain's steps";
  const std::int64_t declaration = steps[1].second;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(steps[i + 1].first, expected[i].first);
    EXPECT_EQ(steps[i + 1].second - declaration, expected[i].second) << expected[i].first;
  }
  // The start was counted and written, with a coin balance, on a first start.
  host::MainStorage reread(saves_.path());
  EXPECT_EQ(reread.fields().SessionNumber, 1u);
  EXPECT_TRUE(reread.record().has("tcoin"));
}

TEST_F(Startup, OnlyAConfirmedLanguageLetsTheNextStartEndOnTheTitle) {
  // Each start is a kill and a fresh start: nothing is saved on the way out.
  auto nextStart = [&] {
    return play("restart\n") && advanceUntil([&] { return shell().screenShown(); });
  };
  ASSERT_TRUE(advanceUntil([&] { return shell().screenShown(); }));
  ASSERT_EQ(shell().screen(), shell::kLangLabel);
  ASSERT_TRUE(nextStart());
  EXPECT_EQ(shell().screen(), shell::kLangLabel) << "left without confirming: asked again";
  ASSERT_TRUE(play("tap Titlecontinue\nwait 200\n"));
  ASSERT_TRUE(nextStart());
  EXPECT_EQ(shell().screen(), shell::kTitleLabel);
}

TEST_F(Startup, BackKeyIsTheShellsFromPurchaseOnAndTogglesTheExitPanel) {
  ASSERT_TRUE(advanceUntil([&] { return shell().screen() == shell::kDeclarationLabel; }));
  ASSERT_TRUE(play("back\n"));
  EXPECT_FALSE(shell().exitPanelShown()) << "before purchase the key keeps its default";

  ASSERT_TRUE(advanceUntil([&] { return shell().reachedPurchase(); }));
  EXPECT_FALSE(shell().exitPanelShown()) << "\"purchase\" does not put the panel up by itself";
  ASSERT_TRUE(play("back\n"));
  EXPECT_TRUE(shell().exitPanelShown()) << "during the rest of the chain it offers to quit";
  ASSERT_TRUE(advanceUntil([&] { return shell().screenShown(); }));
  EXPECT_TRUE(shell().exitPanelShown()) << "the chain leaves an opened panel alone";
  ASSERT_TRUE(play("back\n"));
  EXPECT_FALSE(shell().exitPanelShown());
  ASSERT_TRUE(play("back\ntap enter_inside\n"));
  EXPECT_FALSE(shell().exitPanelShown()) << "Stay closes it";
}

TEST_F(Startup, ExitInALevelLeavesItForTheTitleAndStoresIt) {
  ASSERT_TRUE(toLevelOne());
  ASSERT_TRUE(play("wait 1000\ntap play_btn\nwait 500\nback\nstate\n"));
  ASSERT_TRUE(shell().exitPanelShown());
  ASSERT_TRUE(play("tap exit_btn\nwait 300\n"));
  EXPECT_EQ(shell().screen(), shell::kTitleLabel);
  EXPECT_FALSE(shell().exitPanelShown());
  EXPECT_FALSE(shell().levelLoaded());
  EXPECT_EQ(driver_->game().level(), nullptr);
  EXPECT_TRUE(host::LevelRanges(saves_.path()).recordOf(1).has_value());
  EXPECT_FALSE(driver_->host().loop().quitting());
}

TEST_F(Startup, ExitOutsideALevelWritesTheMainFileAndQuits) {
  ASSERT_TRUE(advanceUntil([&] { return shell().screenShown(); }));
  // What the file held is gone; the quit must write the whole record again.
  std::filesystem::remove(mainFile());
  ASSERT_TRUE(play("back\ntap exit_btn\n"));
  EXPECT_TRUE(driver_->host().loop().quitting());
  host::MainStorage reread(saves_.path());
  EXPECT_TRUE(reread.record().has("tcoin"));
  EXPECT_EQ(reread.fields().SessionNumber, 1u);
}

TEST_F(Startup, BackgroundInALevelStoresItAndWaitsForTheResumePopup) {
  ASSERT_TRUE(toLevelOne());
  ASSERT_TRUE(play("wait 1000\ntap play_btn\nwait 500\n"));
  std::filesystem::remove(mainFile());
  ASSERT_TRUE(play("background\nwait 2000\nresume\nwait 500\n"));
  EXPECT_TRUE(std::filesystem::exists(mainFile()));
  EXPECT_TRUE(host::LevelRanges(saves_.path()).recordOf(1).has_value());
  EXPECT_TRUE(shell().resumePopupShown()) << "coming back alone does not resume";
  EXPECT_FALSE(shell().inBackground());
  // The back key works over the popup too, and its panel lies on top.
  ASSERT_TRUE(play("back\ntap enter_inside\n"));
  ASSERT_TRUE(play("tap continu\nwait 300\ntap main2\n"));
  EXPECT_FALSE(shell().resumePopupShown());
}

TEST_F(Startup, BackgroundWhileTheLevelLoadsStoresNoLevelRecord) {
  ASSERT_TRUE(advanceUntil([&] { return shell().screenShown(); }));
  ASSERT_TRUE(
      play("tap Titlecontinue\nwait 200\ntap play_mc\nwait 200\ntap L1\nwait 500\nbackground\n"));
  ASSERT_FALSE(shell().levelLoaded());
  EXPECT_FALSE(host::LevelRanges(saves_.path()).recordOf(1).has_value());
  EXPECT_TRUE(shell().resumePopupShown());
}

TEST_F(Startup, BackgroundDuringTheChainShowsNoPopupButWritesTheMainFile) {
  ASSERT_TRUE(advanceUntil([&] { return shell().screen() == shell::kSigninLabel; }));
  std::filesystem::remove(mainFile());
  ASSERT_TRUE(play("background\nresume\n"));
  EXPECT_FALSE(shell().resumePopupShown());
  EXPECT_TRUE(std::filesystem::exists(mainFile()));
  ASSERT_TRUE(advanceUntil([&] { return shell().screenShown(); }));
  EXPECT_FALSE(shell().resumePopupShown());
}

TEST_F(Startup, TitleEntryAndHomeWhileALevelLoadsClickAfterTheirMusic) {
  const auto& heard = driver_->host().audio().playedSinceStopAll();
  const std::string click = shell::ShellSound::kClick;
  ASSERT_TRUE(advanceUntil([&] { return shell().screenShown(); }));
  ASSERT_TRUE(play("tap Titlecontinue\n"));
  ASSERT_EQ(shell().screen(), shell::kTitleLabel);
  // The confirm's click, then the title's entry's own.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), click), 2);

  // Home on the loading page starts the title music, which stops every
  // sound, and clicks after it.
  ASSERT_TRUE(play("wait 200\ntap play_mc\nwait 200\ntap L1\nwait 1700\n"));
  ASSERT_FALSE(shell().levelLoaded());
  ASSERT_TRUE(play("tap Homebtn\n"));
  EXPECT_EQ(heard, (std::vector<std::string>{shell::ShellSound::kMusic, click}));
}

TEST_F(Startup, LevelHomeAfterHandOverStaysHidden) {
  ASSERT_TRUE(toLevelOne());
  // The loader's Home would otherwise come up 1,600 ms after the page opened.
  driver_->advance(3000);
  EXPECT_EQ(driver_->findShown("Homebtn"), nullptr);
}

}  // namespace
}  // namespace pelverine::playtest

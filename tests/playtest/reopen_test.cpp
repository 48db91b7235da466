// Opening the level again in place of the open one, on the real game: the
// old level leaves the stage with it, and the new one plays.

#include <gtest/gtest.h>

#include <sstream>

#include "app/data_paths.h"
#include "playtest/driver.h"
#include "temp_saves.h"

namespace pelverine::playtest {
namespace {

constexpr std::int64_t kLaunchLimitMs = 20000;
constexpr std::int64_t kStepMs = 100;

TEST(LevelReopen, LeavesOneLevelOnTheStageAndPlays) {
  TempSaves saves;
  ASSERT_FALSE(saves.path().empty());
  app::GameOptions options;
  options.paths.saves = saves.path();
  options.paths.packages = app::packagesBesideProgram("");
  Driver driver(std::move(options));
  std::string error;
  ASSERT_TRUE(driver.start(error)) << error;
  ASSERT_TRUE(driver.chooseLevel(1, error)) << error;
  for (std::int64_t waited = 0; driver.game().level() == nullptr && waited < kLaunchLimitMs;
       waited += kStepMs) {
    driver.advance(kStepMs);
  }
  ASSERT_NE(driver.game().level(), nullptr);
  const std::size_t onStage = driver.stage().childCount();

  for (int again = 0; again < 2; ++again) {
    ASSERT_TRUE(driver.game().openLevel(1));
    driver.host().loop().afterCallback();
    EXPECT_EQ(driver.stage().childCount(), onStage);
  }
  Command wait{0, "wait 1000", Wait{1000}};
  Command play{0, "tap play_btn", Tap{Target{"play_btn", 0, 0}}};
  std::ostringstream out;
  ASSERT_TRUE(driver.run(wait, out, error) && driver.run(play, out, error) &&
              driver.run(wait, out, error))
      << error;
  EXPECT_EQ(driver.game().level()->gameMc().currentLabel(), "main1");
}

}  // namespace
}  // namespace pelverine::playtest

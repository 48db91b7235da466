// Opening a level on the real game: a built-in one loads under the loader
// animation alone; opened again in place of the open one, the old level
// leaves the stage with it and the new one plays; each opening hands the
// level its own glitter choice.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "app/data_paths.h"
#include "host/record/level_lists.h"
#include "platform/render/image_difference.h"
#include "playtest/driver.h"
#include "playtest/temp_saves.h"

namespace pelverine::playtest {
namespace {

constexpr std::int64_t kLaunchLimitMs = 20000;
constexpr std::int64_t kStepMs = 100;

TEST(LevelReopen, ABuiltInLevelLoadsUnderTheAnimationWithoutThePercentBar) {
  TempSaves saves;
  ASSERT_FALSE(saves.path().empty());
  app::GameOptions options;
  options.paths.saves = saves.path();
  options.paths.packages = app::packagesBesideProgram("");
  Driver driver(std::move(options));
  std::string error;
  ASSERT_TRUE(driver.start(error)) << error;
  ASSERT_TRUE(driver.chooseLevel(1, error)) << error;
  int animated = 0;
  for (std::int64_t waited = 0; driver.game().level() == nullptr && waited < kLaunchLimitMs;
       waited += kStepMs) {
    driver.advance(kStepMs);
    // The load's own steps, at the animation's end, move no bar either.
    EXPECT_EQ(driver.findShown("LoaderBar"), nullptr) << "at " << waited << " ms";
    if (driver.findShown("LoaderBar1") != nullptr) ++animated;
  }
  ASSERT_NE(driver.game().level(), nullptr);
  EXPECT_GT(animated, 0);
}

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

// The first level ever opened gets glitter free; after that a level sparkles
// only when its number is among the glitter-enabled levels.
TEST(LevelReopen, EachOpeningHandsTheLevelItsOwnGlitter) {
  struct Case {
    const char* name;
    bool given;     // the free glitter was given before
    bool enabled;   // level 1 is among the glitter-enabled levels
    bool sparkles;  // what the level shows
    int freeGlow;   // the level that got glitter free
  };
  const Case cases[] = {
      {"a new installation", false, false, true, 1},
      {"glitter given to another level", true, false, false, 0},
      {"glitter enabled for level 1", true, true, true, 0},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    TempSaves saves;
    ASSERT_FALSE(saves.path().empty());
    app::GameOptions options;
    options.paths.saves = saves.path();
    options.paths.packages = app::packagesBesideProgram("");
    Driver driver(std::move(options));
    std::string error;
    ASSERT_TRUE(driver.start(error)) << error;
    host::MainStorage& main = driver.game().mainStorage();
    main.fields().initialGliter_show = item.given;
    if (item.enabled) main.fields().arrGliterEnabled.push(storage::Value::integer(1));
    ASSERT_TRUE(driver.chooseLevel(1, error)) << error;
    for (std::int64_t waited = 0; driver.game().level() == nullptr && waited < kLaunchLimitMs;
         waited += kStepMs) {
      driver.advance(kStepMs);
    }
    ASSERT_NE(driver.game().level(), nullptr);
    EXPECT_EQ(driver.game().level()->glitterOn(), item.sparkles);
    EXPECT_EQ(main.fields().freeGlow, item.freeGlow);
    EXPECT_TRUE(main.fields().initialGliter_show);
    if (!item.given) {
      // The free glitter is put into the record, for the next save.
      EXPECT_TRUE(main.record().get("initialGliter_show").boolOr(false));
      EXPECT_EQ(main.record().get("freeGlow").asNumber(), 1);
      const auto recorded = main.record().get("arrGliterEnabled").asList();
      ASSERT_TRUE(recorded);
      EXPECT_TRUE(host::holdsLevel(*recorded, 1));
    } else {
      EXPECT_EQ(host::holdsLevel(main.fields().arrGliterEnabled, 1), item.enabled)
          << "a later opening never adds to the glitter-enabled levels";
    }
  }
}

// Levels name their scenes and pictures alike. A level opened after another
// in the same run shows its own pictures: its inventory strip matches the one
// of a run that opened it first.
TEST(LevelReopen, ALevelOpenedAfterAnotherShowsItsOwnPictures) {
  auto playFrame = [](std::vector<int> levels) {
    TempSaves saves;
    app::GameOptions options;
    options.paths.saves = saves.path();
    options.paths.packages = app::packagesBesideProgram("");
    Driver driver(std::move(options));
    std::string error;
    render::Image frame;
    EXPECT_TRUE(driver.start(error)) << error;
    EXPECT_TRUE(driver.chooseLevel(levels.front(), error)) << error;
    for (std::int64_t waited = 0; driver.game().level() == nullptr && waited < kLaunchLimitMs;
         waited += kStepMs) {
      driver.advance(kStepMs);
    }
    if (driver.game().level() == nullptr) return frame;
    std::ostringstream out;
    Command wait{0, "wait 1000", Wait{1000}};
    Command play{0, "tap play_btn", Tap{Target{"play_btn", 0, 0}}};
    for (const int level : levels) {
      if (level != levels.front()) {
        EXPECT_TRUE(driver.game().openLevel(level));
        driver.host().loop().afterCallback();
      }
      EXPECT_TRUE(driver.run(wait, out, error) && driver.run(play, out, error) &&
                  driver.run(wait, out, error))
          << error;
      frame = driver.host().renderFrame();
    }
    return frame;
  };
  const render::Image alone = playFrame({2});
  const render::Image after = playFrame({1, 2});
  ASSERT_FALSE(alone.empty());
  ASSERT_EQ(after.width, alone.width);
  ASSERT_EQ(after.height, alone.height);
  // The strip: the bottom eighth of the frame, the same in every scene.
  auto strip = [](const render::Image& frame) {
    const int top = frame.height * 7 / 8;
    render::Image rows;
    rows.width = frame.width;
    rows.height = frame.height - top;
    rows.pixels.assign(frame.pixels.begin() + static_cast<std::ptrdiff_t>(top) * frame.width * 4,
                       frame.pixels.end());
    return rows;
  };
  const std::optional<double> difference = render::meanDifference(strip(alone), strip(after));
  ASSERT_TRUE(difference.has_value());
  EXPECT_LT(*difference, 1.0);
}

}  // namespace
}  // namespace pelverine::playtest

// Bakes every sound the game ships and checks that none clips, falls silent or
// runs longer than its place in the game allows.

#include <gtest/gtest.h>

#include <cmath>

#include "pack/audio/sound_bake.h"

namespace pelverine::pack::audio {
namespace {

// One row of the table: a source file, relative to the sounds folder, and the shortest and longest
// play time its baked form may have, both ends included.
struct GameSound {
  const char* file;
  double minSeconds;
  double maxSeconds;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `GameSound`; failures then show the file name instead of raw bytes.
void PrintTo(const GameSound& s, std::ostream* out) { *out << s.file; }

class GameSoundTest : public ::testing::TestWithParam<GameSound> {};

TEST_P(GameSoundTest, BakesCleanlyWithinItsLength) {
  const auto& sound = GetParam();
  const std::filesystem::path source = std::filesystem::path(PELVERINE_SOUNDS_DIR) / sound.file;
  // The tools needed depend on the kind of source, so on one machine some rows may run while
  // others are skipped.
  if (const auto missing = missingTool(sourceKind(source))) {
    GTEST_SKIP() << "cannot bake here: " << *missing << " is not installed";
  }
  const BakeResult result = bakeSound(source);
  ASSERT_TRUE(result) << result.error().message();
  const auto info = inspectOgg(result.ogg());
  ASSERT_TRUE(info);
  EXPECT_GE(info->seconds, sound.minSeconds);
  EXPECT_LE(info->seconds, sound.maxSeconds);
  // Full scale is 1.0, or 0 dB. The limits below allow peaks from about 0.25 to 0.94; a silent
  // sound gives minus infinity and fails the lower one.
  const double peakDb = 20.0 * std::log10(info->peak);
  EXPECT_LT(peakDb, -0.5) << "too close to clipping";
  EXPECT_GT(peakDb, -12.0) << "too quiet";
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, GameSoundTest,
    ::testing::Values(
        GameSound{"click.yaml", 0.05, 0.3}, GameSound{"but1.yaml", 0.05, 0.4},
        GameSound{"but2.yaml", 0.05, 0.3}, GameSound{"close.yaml", 0.1, 0.6},
        GameSound{"coin.yaml", 0.2, 1.2}, GameSound{"glSound.yaml", 0.3, 2.0},
        GameSound{"glSound1.yaml", 0.3, 2.0}, GameSound{"draw.yaml", 0.3, 2.0},
        GameSound{"itemcollect.yaml", 0.2, 1.5}, GameSound{"fit.yaml", 0.1, 1.0},
        GameSound{"logo.abc", 2.5, 3.5}, GameSound{"congrats.abc", 5.0, 8.0},
        GameSound{"title.abc", 45.0, 90.0}, GameSound{"level1.abc", 60.0, 120.0},
        GameSound{"level2.abc", 60.0, 120.0}, GameSound{"level3.abc", 60.0, 120.0},
        GameSound{"click_button.yaml", 0.05, 0.3}, GameSound{"click_soft.yaml", 0.05, 0.3},
        GameSound{"coin_land.yaml", 0.2, 0.5}, GameSound{"coins_collect.yaml", 0.2, 0.5},
        GameSound{"coins_fly.yaml", 0.2, 0.5}, GameSound{"wheel_spin.yaml", 2.0, 5.0},
        GameSound{"popup_open.yaml", 0.1, 0.5}, GameSound{"prize_won.yaml", 0.2, 0.5},
        GameSound{"glitter_on.yaml", 0.2, 0.5}, GameSound{"glitter_off.yaml", 0.2, 0.5},
        GameSound{"bg_loop.abc", 60.0, 90.0}, GameSound{"congrats_loop.abc", 55.0, 90.0}),
    [](const auto& p) {
      // The test is named after the file up to its first dot, so `logo.abc` becomes `logo`. Two
      // rows with the same stem would clash, since test names in a suite must be unique.
      std::string name = p.param.file;
      return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace pelverine::pack::audio

// The coin-collect animation over a small panel: rest, sound, flight and
// its one completion, the art's faults, and art that outlives its driver.
#include "shell/panels/coin_collect_clip.h"

#include <gtest/gtest.h>

#include "../framework/sound/recording_audio.h"

namespace pelverine::shell {
namespace {

using framework::level_sound::testing::RecordingAudio;

// A panel with one 14-step coin group: step 1 rests, 2 to 14 fly.
constexpr const char* kPack = R"({"symbols": {
  "fly": {"steps": 14, "segments": [{"name": "fly", "from": 2, "to": 14}],
          "children": [{"name": "coin", "rect": [0, 0, 20, 20],
                        "keys": [{"step": 1, "x": 0}, {"step": 2, "x": 0, "tween": true},
                                 {"step": 14, "x": 300}]}]},
  "panel": {"children": [{"name": "coin1", "symbol": "fly"}]}}})";

struct Fixture {
  Fixture() {
    library.loadText(kPack, "test");
    panel = library.create("panel");
  }
  display::Clip& coin1() { return *dynamic_cast<display::Clip*>(panel->child("coin1")); }
  // The stage's ticks, as many as the flight needs and a few more.
  void tick(int steps) {
    for (int i = 0; i < steps; ++i) coin1().advance();
  }

  RecordingAudio audio{{kCoinCollectSound}};
  display::ClipLibrary library;
  host::MainFields fields;
  ShellSound sound{audio, library, fields};
  std::unique_ptr<display::Clip> panel;
  int done = 0;
};

TEST(CoinCollectClip, RestsThenFliesWithItsSoundAndLandsOnceBackAtRest) {
  for (const bool effects : {true, false}) {
    Fixture f;
    f.fields.effectsoundoff = effects;  // true while the effects are on
    CoinCollectClip clip(*f.panel, "coin1", kCollectLong, f.sound, [&f] { ++f.done; });
    EXPECT_EQ(f.coin1().currentStep(), CoinCollectClip::kRestStep);
    EXPECT_FALSE(f.coin1().inputEnabled());
    EXPECT_FALSE(f.coin1().visible());
    f.tick(20);
    EXPECT_EQ(f.done, 0);  // nothing flies until played

    clip.play();
    EXPECT_TRUE(f.coin1().visible());
    EXPECT_EQ(f.audio.played.size(), effects ? 1u : 0u);
    f.tick(11);
    EXPECT_EQ(f.done, 0);
    EXPECT_EQ(f.coin1().currentStep(), 13);
    f.tick(1);
    EXPECT_EQ(f.done, 1);
    EXPECT_EQ(f.coin1().currentStep(), CoinCollectClip::kRestStep);
    EXPECT_FALSE(f.coin1().visible());
    EXPECT_FALSE(clip.playing());
    f.tick(30);
    EXPECT_EQ(f.done, 1);

    // A second flight lands a second time; a rest mid-flight lands nothing.
    clip.play();
    f.tick(13);
    EXPECT_EQ(f.done, 2);
    clip.play();
    f.tick(5);
    clip.rest();
    f.tick(30);
    EXPECT_EQ(f.done, 2);
  }
}

TEST(CoinCollectClip, OnlyTheTouchableKindTakesTapsAtRest) {
  Fixture f;
  CoinCollectClip clip(*f.panel, "coin1", {14, true, true}, f.sound, [] {});
  EXPECT_TRUE(f.coin1().inputEnabled());
  EXPECT_TRUE(f.coin1().visible());
}

TEST(CoinCollectClip, ArtWithoutTheClipLandsAtOnceAndArtOutlivingItCallsNothing) {
  Fixture f;
  CoinCollectClip missing(*f.panel, "coin9", kCollectLong, f.sound, [&f] { ++f.done; });
  missing.play();
  EXPECT_EQ(f.done, 1);
  EXPECT_EQ(f.audio.played.size(), 1u);

  {
    CoinCollectClip gone(*f.panel, "coin1", kCollectLong, f.sound, [&f] { ++f.done; });
    gone.play();
  }
  f.tick(30);
  EXPECT_EQ(f.done, 1);
}

}  // namespace
}  // namespace pelverine::shell

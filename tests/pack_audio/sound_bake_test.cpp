/*
 * Bakes small effect and tune sources written to a temporary folder and inspects the Ogg streams
 * or the errors that come back. A good source is baked, then decoded again with `inspectOgg` to
 * measure its length and peak; a broken one must name its line. Tests that need a finished bake
 * are skipped where the outside tools are not installed, while those for broken effects run
 * everywhere.
 */
#include "pack/audio/sound_bake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

namespace pelverine::pack::audio {
namespace {

// A private directory of source files written by each test.
class SoundBakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Made afresh, so that two runs of the suite side by side never share it.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pack-audio-test-XXXXXX").string();
    // `mkdtemp` creates the directory and writes its final name over the X's in place, so it needs
    // a mutable buffer, and `dir_` can only be set afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The temporary stream closes at the end of its statement, so the text is written out before the
  // path is returned. Writing a name again replaces the old file.
  std::filesystem::path write(const std::string& name, const std::string& text) {
    auto file = dir_ / name;
    std::ofstream(file) << text;
    return file;
  }

  std::filesystem::path dir_;
};

// This is a macro because `GTEST_SKIP` returns from the function it stands in; inside a helper it
// would leave only the helper and the test would go on.
#define SKIP_WITHOUT_TOOLS(kind)                                             \
  if (const auto missing = missingTool(kind)) {                              \
    GTEST_SKIP() << "cannot bake here: " << *missing << " is not installed"; \
  }

// The noise layer is what makes the seed matter, and the reseeding step below searches for the
// exact text `seed: 42`, so keep both when editing this.
constexpr const char* kChime = R"(length: 0.5
peak: -6
seed: 42
echo: {delay: 0.05, feedback: 0.3, mix: 0.3}
layers:
  - wave: sine
    pitch: 880
    pitch_end: 1320
    partials: [1, 2.76]
    attack: 0.004
    decay: 0.3
  - wave: noise
    level: -12
    decay: 0.1
    filter: {type: bandpass, cutoff: 3000, cutoff_end: 1000, q: 2}
)";

double toDb(double gain) { return 20.0 * std::log10(gain); }

TEST_F(SoundBakeTest, EffectBakesToTheSameValidOggEveryTime) {
  SKIP_WITHOUT_TOOLS(SourceKind::Effect);
  const auto source = write("chime.yaml", kChime);
  const BakeResult first = bakeSound(source);
  ASSERT_TRUE(first) << first.error().message();
  const BakeResult second = bakeSound(source);
  ASSERT_TRUE(second) << second.error().message();
  // The streams are compared byte by byte, so anything that varies between runs, even a random Ogg
  // serial number, would fail here.
  EXPECT_EQ(first.ogg(), second.ogg());

  const auto info = inspectOgg(first.ogg());
  ASSERT_TRUE(info) << "not a decodable OGG Vorbis stream";
  EXPECT_EQ(info->channels, 1);
  EXPECT_EQ(info->sampleRate, 44100);
  EXPECT_NEAR(info->seconds, 0.5, 0.001);
  EXPECT_LT(info->peak, 1.0);
  // Half a decibel either way lets the peak lie between about 0.47 and 0.53, since lossy encoding
  // shifts it a little.
  EXPECT_NEAR(toDb(info->peak), -6.0, 0.5);  // normalised to the requested peak

  // The noise is seeded: another seed changes the sound, the same seed does not.
  std::string reseeded = kChime;
  // Swaps exactly the 8 characters of `seed: 42`; if they were not found, `replace` would throw.
  reseeded.replace(reseeded.find("seed: 42"), 8, "seed: 43");
  const BakeResult other = bakeSound(write("other.yaml", reseeded));
  ASSERT_TRUE(other) << other.error().message();
  EXPECT_NE(other.ogg(), first.ogg());
}

struct BrokenEffect {
  const char* name;
  const char* text;
  int line;
  const char* reason;  // a part of the expected message
};

void PrintTo(const BrokenEffect& c, std::ostream* out) { *out << c.name; }

// `WithParamInterface` adds the parameter to a fixture that already derives from
// `::testing::Test`; `TestWithParam` would bring in that base a second time.
class BrokenEffectTest : public SoundBakeTest,
                         public ::testing::WithParamInterface<BrokenEffect> {};

TEST_P(BrokenEffectTest, ReportsTheLineAndTheReason) {
  const auto& c = GetParam();
  // There is no tool check here, so a broken source must be reported even where nothing can be
  // baked.
  const auto source = write("broken.yaml", c.text);
  const BakeResult result = bakeSound(source);
  ASSERT_FALSE(result) << "a broken source baked";
  EXPECT_EQ(result.error().line, c.line) << result.error().message();
  EXPECT_NE(result.error().reason.find(c.reason), std::string::npos) << result.error().message();
  EXPECT_NE(result.error().message().find("broken.yaml:" + std::to_string(c.line) + ":"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, BrokenEffectTest,
    ::testing::Values(
        BrokenEffect{"UnknownWave",
                     "length: 1\nlayers:\n  - wave: sine\n    pitch: 440\n"
                     "  - wave: sine\n    pitch: 660\n  - wave: wobble\n",
                     7, "unknown waveform 'wobble'"},
        BrokenEffect{"UnknownKey", "length: 1\nlayers:\n  - wave: sine\n    pich: 440\n", 4,
                     "unknown key 'pich'"},
        BrokenEffect{"MissingLength", "layers:\n  - wave: noise\n", 1, "'length'"},
        BrokenEffect{"PeakAtFullScale", "length: 1\npeak: 0\nlayers:\n  - wave: noise\n", 2,
                     "'peak'"},
        BrokenEffect{"NotANumber", "length: 1\nlayers:\n  - wave: noise\n    decay: slow\n", 4,
                     "must be a number"},
        BrokenEffect{"ToneWithoutPitch", "length: 1\nlayers:\n  - wave: saw\n", 3,
                     "needs a 'pitch'"},
        BrokenEffect{"StartsAfterEnd", "length: 1\nlayers:\n  - wave: noise\n    start: 1\n", 4,
                     "after the effect has ended"},
        BrokenEffect{"BadFilter",
                     "length: 1\nlayers:\n  - wave: noise\n    filter: {type: notch}\n", 4,
                     "unknown filter type 'notch'"},
        BrokenEffect{"BadYaml", "length: 1\nlayers: [\n  - wave: noise\n", 3, ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SoundBakeTest, UnreadableOrUnknownSourcesAreErrorsNotCrashes) {
  const BakeResult missing = bakeSound(dir_ / "absent.yaml");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message().find("absent.yaml"), std::string::npos);
  EXPECT_FALSE(bakeSound(write("notes.txt", "hello")));
  // An unreadable file yields an empty key rather than an error, so callers have to test for it.
  EXPECT_TRUE(contentKey(dir_ / "absent.yaml").empty());
}

TEST_F(SoundBakeTest, ContentKeyFollowsTheBytesAndTheOptions) {
  const auto a = write("a.yaml", kChime);
  const auto copy = write("copy.yaml", kChime);
  // The added line is a YAML comment that cannot alter the sound; the key still changes because it
  // follows the bytes of the file, not their meaning.
  const auto changed = write("changed.yaml", std::string(kChime) + "# louder next time\n");
  const std::string key = contentKey(a);
  ASSERT_FALSE(key.empty());
  EXPECT_EQ(key, contentKey(a));
  EXPECT_EQ(key, contentKey(copy));  // the name is not part of the sound
  EXPECT_NE(key, contentKey(changed));
  BakeOptions better;
  better.vorbisQuality = 8;
  EXPECT_NE(key, contentKey(a, better));
}

constexpr const char* kTune = R"(X:1
T:Test
M:4/4
L:1/4
Q:1/4=120
K:C
%%MIDI program 0
CEGc | e2 c2 |]
)";  // two bars at 120 bpm: exactly 4 seconds of music

TEST_F(SoundBakeTest, AbcTuneBakesOneShotAndLooping) {
  SKIP_WITHOUT_TOOLS(SourceKind::Music);
  const BakeResult once = bakeSound(write("once.abc", std::string("%bake tail 0.5\n") + kTune));
  ASSERT_TRUE(once) << once.error().message();
  const auto onceInfo = inspectOgg(once.ogg());
  ASSERT_TRUE(onceInfo);
  // Eight quarter beats at 0.5 s each make 4.0 s, and the tail adds 0.5 s.
  EXPECT_NEAR(onceInfo->seconds, 4.5, 0.01);
  EXPECT_LT(onceInfo->peak, 1.0);
  EXPECT_GT(onceInfo->peak, 0.5);  // normalised near -1.5 dBFS, so not silent

  // A loop is cut exactly at the end of its last bar.
  const BakeResult loop = bakeSound(write("loop.abc", std::string("%bake loop\n") + kTune));
  ASSERT_TRUE(loop) << loop.error().message();
  const auto loopInfo = inspectOgg(loop.ogg());
  ASSERT_TRUE(loopInfo);
  // The tolerance is ten times tighter than for the single play, because extra silence would be
  // heard as a gap at each repeat.
  EXPECT_NEAR(loopInfo->seconds, 4.0, 0.001);
  EXPECT_LT(loopInfo->peak, 1.0);
}

TEST_F(SoundBakeTest, AbcProblemsNameTheirLine) {
  SKIP_WITHOUT_TOOLS(SourceKind::Music);
  struct Case {
    std::string text;
    int line;
  };
  const Case cases[] = {
      {std::string(kTune).replace(std::string(kTune).find("e2 c2"), 5, "e2 q2"), 8},
      {"%bake loud\n" + std::string(kTune), 1},
      {std::string(kTune) + "\nX:2\nK:C\nC|]\n", 10},
  };
  for (const auto& c : cases) {
    const BakeResult result = bakeSound(write("bad.abc", c.text));
    ASSERT_FALSE(result) << c.text;
    EXPECT_EQ(result.error().line, c.line) << result.error().message();
  }
}

}  // namespace
}  // namespace pelverine::pack::audio

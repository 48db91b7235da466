// The shell's effects and musics under the two sound switches, and the
// lookup by class name.
#include "shell/kit/shell_sound.h"

#include <gtest/gtest.h>

#include "../framework/sound/recording_audio.h"

namespace pelverine::shell {
namespace {

using framework::level_sound::testing::RecordingAudio;

// The smallest library getClass can make a part from: one symbol without children.
constexpr const char* kPart = R"({"symbols": {"fGamePlayUI": {"children": []}}})";

// The audio knows just the five listed sounds, so any other name is unknown to it. The sound
// object comes last because it is built on the three members above it, and the tests flip the
// switches in fields afterwards, so it has to read them at every call.
struct Fixture {
  Fixture() { library.loadText(kPart, "ui"); }
  RecordingAudio audio{{ShellSound::kMusic, ShellSound::kCongratsMusic, ShellSound::kClick,
                        ShellSound::kCoin, "glSound_1"}};
  display::ClipLibrary library;
  host::MainFields fields;
  ShellSound sound{audio, library, fields};
};

TEST(ShellSound, EffectsPlayOnceAtFullVolumeOnlyWhileTheEffectsSwitchIsOn) {
  Fixture f;
  f.sound.ClickSoundFun();
  f.sound.coinSound();
  f.sound.Playsound("glSound_1");
  // An unknown name is passed over without an entry, so the list below has three names for four
  // calls.
  f.sound.Playsound("noSuchSound");
  ASSERT_EQ(f.audio.names(),
            (std::vector<std::string>{ShellSound::kClick, ShellSound::kCoin, "glSound_1"}));
  for (const auto& played : f.audio.played) {
    EXPECT_EQ(played.volume, 1.0f);
    EXPECT_EQ(played.loops, sound::kPlayOnce);
  }

  // Despite the name, false is the value that switches the effects off.
  f.fields.effectsoundoff = false;
  f.sound.bgSoundFun();
  f.sound.ClickSoundFun();
  f.sound.coinSound();
  // The latest click is still the very first entry, so the second click added none. The music's
  // start stopped the sounds but left the list of what was played intact.
  EXPECT_EQ(f.audio.last(ShellSound::kClick), &f.audio.played[0]);
  EXPECT_EQ(f.audio.playingCount(ShellSound::kMusic), 1);  // the music plays on
}

TEST(ShellSound, EachMusicStopsEverySoundAndLoopsAloneWhileTheMusicSwitchIsOn) {
  Fixture f;
  f.sound.ClickSoundFun();
  f.sound.bgSoundFun();
  // The second call restarts the music instead of laying another copy over it, so one is playing
  // and not two.
  f.sound.bgSoundFun();
  EXPECT_EQ(f.audio.playingCount(ShellSound::kClick), 0);  // cut by the music's stop
  EXPECT_EQ(f.audio.playingCount(ShellSound::kMusic), 1);
  const auto* music = f.audio.last(ShellSound::kMusic);
  EXPECT_EQ(music->volume, ShellSound::kMusicVolume);
  EXPECT_EQ(music->loops, sound::kLoopForever);
  EXPECT_EQ(music->startMs, 0);

  f.sound.bgSoundFunCong();
  EXPECT_EQ(f.audio.playingCount(ShellSound::kMusic), 0);
  EXPECT_EQ(f.audio.playingCount(ShellSound::kCongratsMusic), 1);
  EXPECT_EQ(f.audio.last(ShellSound::kCongratsMusic)->volume, ShellSound::kCongratsVolume);

  // With the music off each still stops every sound, and starts nothing.
  f.fields.bgsoundoff = false;
  // The effects switch is still on, so this click does play. It gives the two music calls
  // something to stop, and the count is taken after it so that it does not pass for a new sound.
  f.sound.ClickSoundFun();
  const std::size_t played = f.audio.played.size();
  f.sound.bgSoundFun();
  f.sound.bgSoundFunCong();
  EXPECT_EQ(f.audio.played.size(), played);
  EXPECT_EQ(f.audio.playingCount(ShellSound::kClick), 0);
  EXPECT_EQ(f.audio.playingCount(ShellSound::kCongratsMusic), 0);
}

TEST(ShellSound, GetClassMakesANewPartOrSoundEachTimeAndNothingForAnUnknownName) {
  Fixture f;
  ClassInstance first = f.sound.getClass("fGamePlayUI");
  ClassInstance second = f.sound.getClass("fGamePlayUI");
  // get_if gives null when the variant holds something else, so a wrong result fails the assertion
  // instead of throwing. Both nodes are alive when compared, so different addresses prove two
  // separate parts.
  auto* a = std::get_if<std::unique_ptr<display::Node>>(&first);
  auto* b = std::get_if<std::unique_ptr<display::Node>>(&second);
  ASSERT_TRUE(a != nullptr && b != nullptr);
  EXPECT_NE(a->get(), b->get());

  // The clip library has no such symbol, but the audio knows the name, so the result is a sound. A
  // name neither of them knows gives the empty monostate.
  ClassInstance effect = f.sound.getClass("glSound_1");
  ASSERT_TRUE(std::holds_alternative<LibrarySound>(effect));
  EXPECT_EQ(std::get<LibrarySound>(effect).name(), "glSound_1");

  EXPECT_TRUE(std::holds_alternative<std::monostate>(f.sound.getClass("NoSuchClass")));
}

}  // namespace
}  // namespace pelverine::shell

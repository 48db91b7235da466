// The level's music and effects through the HUD's toggles, pauses and
// returns from the background.

#include "framework/sound/level_sound.h"

#include <gtest/gtest.h>

#include "recording_audio.h"

namespace pelverine::framework::level_sound {
namespace {

using testing::RecordingAudio;

// Also the first name in the fixture's list of known sounds; without it there the music would not
// play at all.
constexpr const char* kMusic = "level1";

// Each test makes its own, so no mute or position carries over. The clock starts at 1000, not 0,
// so a position taken from the raw clock would come out 1000 too high. LevelSound is declared last
// because it is built on the other two.
struct Fixture {
  RecordingAudio audio{{kMusic, "but1", "draw", "fit", "glSound_1"}};
  time::ManualClock clock{1000};
  LevelSound sound{audio, clock, kMusic};
};

TEST(LevelSound, StartOfPlayFollowsThePlayersSettings) {
  struct Case {
    bool music;
    bool effects;
  };
  for (const Case c :
       {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    Fixture f;
    // The menu comes before play in the tests here, as it also resets the music to its beginning.
    f.sound.menuShown(c.effects);
    f.sound.startPlay(c.music, c.effects);
    f.sound.playEffect("draw");
    const std::string what = std::string("music ") + (c.music ? "on" : "off") + ", effects " +
                             (c.effects ? "on" : "off");
    EXPECT_EQ(f.sound.musicMuted(), !c.music) << what;
    EXPECT_EQ(f.sound.effectsMuted(), !c.effects) << what;
    EXPECT_EQ(f.audio.playingCount(kMusic), c.music ? 1 : 0) << what;
    EXPECT_EQ(f.audio.last("draw") != nullptr, c.effects) << what;
    // last gives null for a sound that was never played, so the details are checked only in the
    // cases where the music was started.
    if (const auto* music = f.audio.last(kMusic)) {
      EXPECT_FLOAT_EQ(music->volume, LevelSound::kMusicVolume);
      EXPECT_EQ(music->loops, pelverine::sound::kLoopForever);
      EXPECT_EQ(music->startMs, 0);
    }
    if (const auto* effect = f.audio.last("draw")) {
      EXPECT_FLOAT_EQ(effect->volume, LevelSound::kEffectVolume);
      EXPECT_EQ(effect->loops, pelverine::sound::kPlayOnce);
    }
  }
}

TEST(LevelSound, MusicResumesFromTheLastMuteNotFromWhereItWasStopped) {
  Fixture f;
  f.sound.menuShown(true);
  f.sound.startPlay(true, true);
  f.clock.advance(4000);
  f.sound.setMusic(false);  // muted by the player at 4 s
  EXPECT_EQ(f.sound.lastPositionMs(), 4000);
  EXPECT_EQ(f.audio.playingCount(kMusic), 0);

  // A pause and its close leave the player's mute alone.
  f.sound.stopAll();
  // The argument is the player's music setting. Even when it is on, it doesn't lift a mute made
  // with the toggle.
  f.sound.applyMusicState(true);
  EXPECT_TRUE(f.sound.musicMuted());
  EXPECT_EQ(f.audio.playingCount(kMusic), 0);

  // Time spent muted doesn't count: after these 9 seconds the music still starts at 4000.
  f.clock.advance(9000);
  f.sound.setMusic(true);
  EXPECT_EQ(f.audio.last(kMusic)->startMs, 4000);
  EXPECT_EQ(f.audio.playingCount(kMusic), 1);

  // Stopped from outside at 6 s of play: it starts again from the mute.
  f.clock.advance(2000);
  // Music began at 4000 and ran 2000 more, so it stands at 6000 here. That position is dropped,
  // and the next start uses 4000, the one saved by the mute.
  f.sound.stopAll();
  EXPECT_FALSE(f.sound.musicMuted());
  f.sound.applyMusicState(true);
  EXPECT_EQ(f.audio.last(kMusic)->startMs, 4000);
  EXPECT_EQ(f.audio.playingCount(kMusic), 1);

  // The start menu takes the music back to its beginning.
  f.sound.stopAll();
  f.sound.menuShown(true);
  f.sound.startPlay(true, true);
  EXPECT_EQ(f.audio.last(kMusic)->startMs, 0);
}

TEST(LevelSound, MusicNeverMutedStartsFromItsBeginningAfterAPause) {
  Fixture f;
  f.sound.menuShown(true);
  f.sound.startPlay(true, true);
  f.clock.advance(7000);
  f.sound.stopAll();
  // With no mute there is no saved position, so the 7 seconds already played are lost and the
  // start is at 0.
  f.sound.applyMusicState(true);
  EXPECT_EQ(f.audio.last(kMusic)->startMs, 0);
  EXPECT_FALSE(f.sound.musicMuted());
}

TEST(LevelSound, MusicStoppedFromOutsideIsMutedAtItsStopByTheFirstToggleClick) {
  Fixture f;
  f.sound.menuShown(true);
  f.sound.startPlay(true, true);
  f.clock.advance(3000);
  f.sound.stopAll();
  f.clock.advance(5000);
  // The music is already silent but not muted, so this click mutes it. The position it saves is
  // the 3000 of the stop, not the 8000 the clock has covered since the start.
  f.sound.setMusic(false);
  EXPECT_EQ(f.sound.lastPositionMs(), 3000);
  EXPECT_EQ(f.audio.playingCount(kMusic), 0);
  f.sound.setMusic(true);
  EXPECT_EQ(f.audio.last(kMusic)->startMs, 3000);
}

TEST(LevelSound, MusicSettingOffLetsTheToggleStartMusicUntilTheNextCheck) {
  Fixture f;
  f.sound.menuShown(true);
  f.sound.startPlay(false, true);
  EXPECT_EQ(f.audio.last(kMusic), nullptr);
  f.sound.setMusic(true);
  EXPECT_EQ(f.audio.playingCount(kMusic), 1);
  f.clock.advance(2500);
  f.sound.stopAll();  // a pause
  // With the setting off, this check mutes the music the toggle had started and saves where the
  // pause stopped it, 2500.
  f.sound.applyMusicState(false);
  EXPECT_TRUE(f.sound.musicMuted());
  EXPECT_EQ(f.audio.playingCount(kMusic), 0);
  EXPECT_EQ(f.sound.lastPositionMs(), 2500);
}

TEST(LevelSound, EffectsToggleStopsOnlyTheNewestEffectAndMutesTheRest) {
  Fixture f;
  f.sound.menuShown(true);
  f.sound.startPlay(true, true);
  f.sound.playEffect("draw");
  f.sound.playEffect("fit");
  f.sound.setEffects(false);
  // Only "fit", the last effect started, is cut off. "draw" is left to play to its end.
  EXPECT_EQ(f.audio.playingCount("draw"), 1);
  EXPECT_EQ(f.audio.playingCount("fit"), 0);
  EXPECT_EQ(f.audio.playingCount(kMusic), 1);  // the music is not an effect

  // The count of sounds started must not move while effects are off, neither for a plain effect
  // nor for the click of the music toggle.
  const auto before = f.audio.played.size();
  f.sound.playEffect("draw");
  f.sound.setMusic(false);  // its click is an effect too
  EXPECT_EQ(f.audio.played.size(), before);

  // Effects come back on before the toggle's own click, so "but1" is heard for this one.
  f.sound.setEffects(true);
  EXPECT_EQ(f.audio.played.back().name, "but1");
  f.sound.playEffect("fit");
  EXPECT_EQ(f.audio.played.back().name, "fit");
}

TEST(LevelSound, ShellSoundsFollowTheSettingNotTheToggle) {
  Fixture f;
  f.sound.menuShown(true);
  f.sound.startPlay(true, true);
  f.sound.setEffects(false);
  f.sound.playShellSound("glSound", true);
  // The caller passes "glSound" while the sound played is "glSound_1". It plays although the
  // toggle is off, since the setting passed in is on.
  ASSERT_NE(f.audio.last("glSound_1"), nullptr);
  EXPECT_FLOAT_EQ(f.audio.last("glSound_1")->volume, LevelSound::kShellVolume);

  const auto before = f.audio.played.size();
  // Turns the toggle on and the setting off, the reverse of the first half. The click adds one
  // sound and the shell sound adds none.
  f.sound.setEffects(true);
  f.sound.playShellSound("glSound", false);
  EXPECT_EQ(f.audio.played.size(), before + 1);  // only the toggle's click
}

TEST(LevelSound, UnknownSoundsPlayNothing) {
  // No names are known to this audio, so every request finds nothing to play, the music included.
  RecordingAudio audio{{}};
  time::ManualClock clock;
  LevelSound sound{audio, clock, kMusic};
  sound.menuShown(true);
  sound.startPlay(true, true);
  sound.playEffect("draw");
  sound.playShellSound("ClickSnd1", true);
  sound.setMusic(false);
  sound.setMusic(true);
  EXPECT_TRUE(audio.played.empty());
  // The mute follows the toggle and not the playback: it is lifted although no music could start.
  EXPECT_FALSE(sound.musicMuted());
}

}  // namespace
}  // namespace pelverine::framework::level_sound

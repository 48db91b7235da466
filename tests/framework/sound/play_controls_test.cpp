// The pause button and the popup's continue, the background and resume, and
// the HUD's toggles bound to the level's sound.

#include "framework/sound/play_controls.h"

#include <gtest/gtest.h>

#include "platform/display/event.h"
#include "recording_audio.h"

namespace pelverine::framework::level_sound {
namespace {

using testing::RecordingAudio;

// LevelSound and the recording audio both get this one name. If they differed, play() would refuse
// the music and every playingCount(kMusic) below would stay at 0.
constexpr const char* kMusic = "level1";
// Holds controls wired to a recording audio, with play already started when a test begins. The
// callbacks capture `this`, so a fixture has to stay at the address where it was built.
struct Fixture {
  Fixture() {
    PlayControls::Parts parts;
    parts.sound = &sound;
    parts.showPause = [this] { ++popupsShown; };
    parts.settings.musicOn = [this] { return musicSetting; };
    parts.settings.effectsOn = [this] { return effectsSetting; };
    parts.showMusic = [this](display::Node&, bool on) { musicLook = on; };
    parts.showEffects = [this](display::Node&, bool on) { effectsLook = on; };
    parts.hideHintGlows = [this] { ++glowsHidden; };
    controls = std::make_unique<PlayControls>(std::move(parts));
    controls->menuShown();
    controls->startPlay(&hud);
  }

  // Read through the callbacks at the moment of asking, so a test can change them after
  // construction.
  bool musicSetting = true;
  bool effectsSetting = true;
  // Both looks start as false, so a true seen later proves that the matching show callback ran.
  bool musicLook = false;
  bool effectsLook = false;
  int glowsHidden = 0;
  int popupsShown = 0;
  // Members are built in this order and destroyed in reverse: the sound needs the audio and clock,
  // and the controls, which hold pointers to the sound and the HUD, go first.
  RecordingAudio audio{{kMusic, "but1", "ClickSnd1_1"}};
  time::ManualClock clock{0};
  LevelSound sound{audio, clock, kMusic};
  display::Node hud{"hud"};
  std::unique_ptr<PlayControls> controls;
};

TEST(PlayControls, PauseStopsEverythingUnderThePopupAndItsCloseKeepsThePlayersMute) {
  struct Case {
    const char* what;
    bool mutedFirst;
    bool musicAfterClose;
  };
  for (const Case c :
       {Case{"never muted", false, true}, Case{"muted by the player", true, false}}) {
    Fixture f;
    f.clock.advance(3000);
    if (c.mutedFirst) f.controls->musicClicked(false);
    f.clock.advance(2000);
    // Taken after the mute, since earlier steps may have stopped sounds too. The two pause clicks
    // together may add just one stop.
    const int stopsBefore = f.audio.stopAllCalls;
    f.controls->pauseClicked();
    f.controls->pauseClicked();  // a second click does not stack a popup
    EXPECT_TRUE(f.controls->paused()) << c.what;
    EXPECT_EQ(f.popupsShown, 1) << c.what;
    EXPECT_EQ(f.audio.stopAllCalls, stopsBefore + 1) << c.what;
    EXPECT_EQ(f.audio.played.back().name, "but1") << c.what;  // clicks after the stop
    EXPECT_GE(f.glowsHidden, 1) << c.what;

    f.controls->sounseting();
    EXPECT_FALSE(f.controls->paused()) << c.what;
    // Closing the popup must not undo the player's mute: the muted case still counts 0 playing
    // channels.
    EXPECT_EQ(f.audio.playingCount(kMusic), c.musicAfterClose ? 1 : 0) << c.what;
    EXPECT_EQ(f.musicLook, c.musicAfterClose) << c.what;
    if (c.musicAfterClose) {
      // The clock stands at 5000 ms here, yet the music begins again from 0 and not from where the
      // pause cut it.
      EXPECT_EQ(f.audio.last(kMusic)->startMs, 0) << c.what;
    }
  }
}

TEST(PlayControls, TheBackgroundParksMusicAndPauseUntilPlayResumes) {
  Fixture f;
  f.controls->pauseClicked();
  f.controls->removel();
  EXPECT_FALSE(f.controls->paused());  // the resume popup takes its place
  EXPECT_FALSE(f.controls->handlersAttached());

  // Parked: the music toggle and pause do nothing, the look stays.
  f.controls->musicClicked(false);
  EXPECT_TRUE(f.musicLook);
  EXPECT_FALSE(f.sound.musicMuted());
  f.controls->pauseClicked();
  EXPECT_FALSE(f.controls->paused());
  // The effects toggle keeps working.
  f.controls->effectsClicked(false);
  EXPECT_FALSE(f.effectsLook);

  // The mute clicked while parked was dropped, not saved up: the music plays after the resume, and
  // only a new click silences it.
  f.controls->resume();
  EXPECT_TRUE(f.controls->handlersAttached());
  EXPECT_EQ(f.audio.playingCount(kMusic), 1);
  f.controls->musicClicked(false);
  EXPECT_FALSE(f.musicLook);
  EXPECT_EQ(f.audio.playingCount(kMusic), 0);
  f.controls->pauseClicked();
  EXPECT_TRUE(f.controls->paused());
}

TEST(PlayControls, EveryStartOfPlayBringsTheTogglesBackToTheSettings) {
  Fixture f;
  f.controls->musicClicked(false);
  f.controls->effectsClicked(false);
  EXPECT_FALSE(f.musicLook);
  EXPECT_FALSE(f.effectsLook);
  // The settings are still on, so a new start discards the player's two clicks. A count of 1 also
  // shows that no second copy of the music plays.
  f.controls->startPlay(&f.hud);
  EXPECT_TRUE(f.musicLook);
  EXPECT_TRUE(f.effectsLook);
  EXPECT_EQ(f.audio.playingCount(kMusic), 1);

  f.controls->stopAll();
  f.musicSetting = false;
  f.effectsSetting = false;
  f.controls->startPlay(&f.hud);
  EXPECT_FALSE(f.musicLook);
  EXPECT_FALSE(f.effectsLook);
  EXPECT_EQ(f.audio.playingCount(kMusic), 0);
  // The toggle still starts the music, against the setting.
  f.controls->musicClicked(true);
  EXPECT_TRUE(f.musicLook);
  EXPECT_EQ(f.audio.playingCount(kMusic), 1);
}

}  // namespace
}  // namespace pelverine::framework::level_sound

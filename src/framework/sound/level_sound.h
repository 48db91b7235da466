#pragma once
// The level's music and effect sounds and the state of the HUD's two sound
// toggles, which belong to the current play of the level and never change the
// player's settings.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sound/audio.h"
#include "platform/time/clock.h"

namespace pelverine::framework::level_sound {

// Plays the level's looped music and its effects on the injected Audio. The
// music always starts again from `lastPositionMs`, which moves only when the
// player (or a settings check) mutes it and back to 0 at the start menu, so
// music stopped from outside resumes from the last mute, not from where it
// was stopped.
class LevelSound {
 public:
  static constexpr float kMusicVolume = 0.5f;
  static constexpr float kEffectVolume = 0.4f;
  static constexpr float kShellVolume = 1.0f;
  // Interface buttons (the toggles, pause) click with this effect.
  static constexpr std::string_view kButtonSound = "but1";
  // The shell's sounds are registered under their name with this ending.
  static constexpr std::string_view kShellSuffix = "_1";

  LevelSound(pelverine::sound::Audio& audio, const time::Clock& clock, std::string music);

  // The start menu: the music goes back to its beginning and the effects
  // follow the player's effects setting; no music plays.
  void menuShown(bool effectsSetting);
  // A start of play: both toggles return to the player's settings and the
  // music starts (from the last mute) when the music setting is on.
  void startPlay(bool musicSetting, bool effectsSetting);

  // A level effect at the effects volume, unless the effects are muted. A
  // name the level has no sound for plays nothing.
  void playEffect(std::string_view name);
  // A shell sound at full volume, only when the player's effects setting is
  // on; the HUD's effects toggle has no say over these.
  void playShellSound(std::string_view name, bool effectsSetting);

  // The HUD's music toggle: on starts the music from the last mute, off
  // remembers where it was and stops it. Clicks with "but1" first.
  void setMusic(bool on);
  // The HUD's effects toggle: off stops the newest effect; on clicks with "but1".
  void setEffects(bool on);

  // Applies the music state again after a pause or a return from the
  // background: silent when the setting is off or the player muted it,
  // otherwise playing from the last mute.
  void applyMusicState(bool musicSetting);

  // Stops every sound, the shell's included. Music that was playing counts as
  // stopped from outside: not muted, so applyMusicState starts it again.
  void stopAll();

  bool musicMuted() const { return musicMuted_; }
  bool effectsMuted() const { return effectsMuted_; }
  std::int64_t lastPositionMs() const { return lastPositionMs_; }

 private:
  void startMusic();
  // Remembers where the music is and stops it: the muting branches only.
  void muteMusic();
  std::int64_t musicPositionMs() const;

  pelverine::sound::Audio& audio_;
  const time::Clock& clock_;
  std::string music_;
  pelverine::sound::Channel musicChannel_ = pelverine::sound::kNoChannel;
  pelverine::sound::Channel effectChannel_ = pelverine::sound::kNoChannel;
  // Where the music is while it plays: started at `startedAtMs_` from
  // `startedFromMs_`; once stopped, frozen at `stoppedAtPositionMs_`.
  bool musicRunning_ = false;
  std::int64_t startedAtMs_ = 0;
  std::int64_t startedFromMs_ = 0;
  std::int64_t stoppedAtPositionMs_ = 0;
  std::int64_t lastPositionMs_ = 0;
  bool musicMuted_ = true;
  bool effectsMuted_ = false;
};

}  // namespace pelverine::framework::level_sound

/*
 * Keeps the music's place by the clock. startMusic notes the clock time and the position it starts
 * from, musicPositionMs adds the time passed since, and muteMusic saves the result as the next
 * starting position. stopAll freezes the place without saving it there, so a startMusic that
 * follows goes back to the last mute. Effects share one mute flag, and the channel of the newest
 * is kept so that it can be stopped.
 */
#include "framework/sound/level_sound.h"

#include <limits>

namespace pelverine::framework::level_sound {
namespace {

using pelverine::sound::kNoChannel;
using pelverine::sound::kPlayOnce;
// The music loops for as long as the level plays.
constexpr int kMusicLoops = pelverine::sound::kLoopForever;

// A position counts on across the music's loops in 64 bits, so it is bounded before narrowing:
// 3000000000 becomes 2147483647, and -5 becomes 0.
int clampToInt(std::int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < 0) return 0;
  return static_cast<int>(value);
}

}  // namespace

LevelSound::LevelSound(pelverine::sound::Audio& audio, const time::Clock& clock, std::string music)
    : audio_(audio), clock_(clock), music_(std::move(music)) {}

void LevelSound::menuShown(bool effectsSetting) {
  // Fresh, idle channels: nothing has played yet.
  lastPositionMs_ = 0;
  stoppedAtPositionMs_ = 0;
  effectsMuted_ = !effectsSetting;
}

void LevelSound::startPlay(bool musicSetting, bool effectsSetting) {
  if (musicSetting) {
    startMusic();
  } else {
    musicMuted_ = true;
  }
  effectsMuted_ = !effectsSetting;
}

void LevelSound::playEffect(std::string_view name) {
  if (effectsMuted_ || !audio_.hasSound(name)) return;
  const auto channel = audio_.play(name, kEffectVolume, kPlayOnce, 0);
  // Earlier effects play on to their ends; only the newest is remembered.
  if (channel != kNoChannel) effectChannel_ = channel;
}

void LevelSound::playShellSound(std::string_view name, bool effectsSetting) {
  if (!effectsSetting) return;
  std::string shellName(name);
  shellName += kShellSuffix;
  if (!audio_.hasSound(shellName)) return;
  audio_.play(shellName, kShellVolume, kPlayOnce, 0);
}

void LevelSound::setMusic(bool on) {
  playEffect(kButtonSound);
  if (on) {
    startMusic();
  } else {
    muteMusic();
  }
}

void LevelSound::setEffects(bool on) {
  if (on) {
    // Cleared before the click, which playEffect would otherwise drop.
    effectsMuted_ = false;
    playEffect(kButtonSound);
    return;
  }
  audio_.stop(effectChannel_);
  effectChannel_ = kNoChannel;
  effectsMuted_ = true;
}

void LevelSound::applyMusicState(bool musicSetting) {
  if (!musicSetting || musicMuted_) {
    muteMusic();
  } else {
    startMusic();
  }
}

void LevelSound::stopAll() {
  // Read while musicRunning_ is still true; after that, musicPositionMs would return the previous
  // frozen value.
  if (musicRunning_) stoppedAtPositionMs_ = musicPositionMs();
  musicRunning_ = false;
  musicChannel_ = kNoChannel;
  effectChannel_ = kNoChannel;
  audio_.stopAll();
}

void LevelSound::startMusic() {
  // A second start replaces the first, so two copies never play together.
  audio_.stop(musicChannel_);
  musicChannel_ = kNoChannel;
  if (audio_.hasSound(music_)) {
    musicChannel_ = audio_.play(music_, kMusicVolume, kMusicLoops, clampToInt(lastPositionMs_));
  }
  // Set even when the track has no sound, so the toggle and the position behave as if it played.
  musicRunning_ = true;
  startedAtMs_ = clock_.nowMs();
  startedFromMs_ = lastPositionMs_;
  musicMuted_ = false;
}

void LevelSound::muteMusic() {
  // Music that is already stopped gives its frozen position here, so muting twice keeps the same
  // place.
  lastPositionMs_ = musicPositionMs();
  audio_.stop(musicChannel_);
  musicChannel_ = kNoChannel;
  stoppedAtPositionMs_ = lastPositionMs_;
  musicRunning_ = false;
  musicMuted_ = true;
}

std::int64_t LevelSound::musicPositionMs() const {
  if (!musicRunning_) return stoppedAtPositionMs_;
  // Music started from 5000 at clock time 10000 is at 7000 when the clock reads 12000.
  return startedFromMs_ + (clock_.nowMs() - startedAtMs_);
}

}  // namespace pelverine::framework::level_sound

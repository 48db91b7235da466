#pragma once
// The shell's sounds under the player's two sound switches (the effects by
// name, the background music and the level-complete music) and the lookup
// by class name through which the shell and the levels make the shared
// interface's parts and the shell's sounds.

#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "host/record/main_fields.h"
#include "platform/display/clip_library.h"
#include "platform/sound/audio.h"

namespace pelverine::shell {

// A sound of the shell's library, made by getClass and played by its owner.
class LibrarySound {
 public:
  LibrarySound(sound::Audio& audio, std::string name) : audio_(&audio), name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  // Plays it from its start at `volume`, `loops` more times (sound::kPlayOnce,
  // sound::kLoopForever).
  sound::Channel play(float volume, int loops) const;

 private:
  sound::Audio* audio_;
  std::string name_;
};

// What getClass makes: nothing for a name no library defines, a new display
// part of the shared interface or the shell, or a sound.
using ClassInstance = std::variant<std::monostate, std::unique_ptr<display::Node>, LibrarySound>;

// Plays the shell's effects once at full volume while the effects switch is
// on, and loops one music at a time while the music switch is on; each music
// start first stops every sound of the game.
class ShellSound {
 public:
  static constexpr float kEffectVolume = 1.0f;
  static constexpr float kMusicVolume = 0.3f;     // "bgSnd"
  static constexpr float kCongratsVolume = 0.5f;  // "congg_1"
  static constexpr const char* kMusic = "bgSnd";
  static constexpr const char* kCongratsMusic = "congg_1";
  static constexpr const char* kClick = "clickingSnd";
  static constexpr const char* kCoin = "coinsnd1";

  // `fields` holds the two switches, `effectsoundoff` and `bgsoundoff`, which
  // despite their names are true while the sound is on.
  ShellSound(sound::Audio& audio, const display::ClipLibrary& library,
             const host::MainFields& fields)
      : audio_(audio), library_(library), fields_(fields) {}

  void Playsound(std::string_view name);
  void ClickSoundFun() { Playsound(kClick); }
  void coinSound() { Playsound(kCoin); }
  void bgSoundFun() { startMusic(kMusic, kMusicVolume, mySoundChanel); }
  void bgSoundFunCong() { startMusic(kCongratsMusic, kCongratsVolume, mySoundChanel2); }

  // A new instance of the class called `name`: a display symbol of the
  // loaded packs, else a sound of the shell's library, else nothing.
  ClassInstance getClass(std::string_view name) const;

 private:
  void startMusic(const char* name, float volume, sound::Channel& channel);

  sound::Audio& audio_;
  const display::ClipLibrary& library_;
  const host::MainFields& fields_;
  sound::Channel mySoundChanel = sound::kNoChannel;
  sound::Channel mySoundChanel2 = sound::kNoChannel;
};

}  // namespace pelverine::shell

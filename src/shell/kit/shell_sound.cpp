/*
 * Turns names into display parts or sounds, and plays the shell's sounds under the two switches.
 * Effects and music both go through getClass(), so a name that gives a display part or nothing
 * stays silent.
 */
#include "shell/kit/shell_sound.h"

#include <utility>

namespace pelverine::shell {

sound::Channel LibrarySound::play(float volume, int loops) const {
  return audio_->play(name_, volume, loops, 0);
}

ClassInstance ShellSound::getClass(std::string_view name) const {
  // Display symbols are tried first, so one hides a sound of the same name.
  if (library_.symbol(name) != nullptr) {
    if (auto part = library_.create(name)) return std::unique_ptr<display::Node>(std::move(part));
  }
  if (audio_.hasSound(name)) return LibrarySound(audio_, std::string(name));
  return std::monostate{};
}

void ShellSound::Playsound(std::string_view name) {
  if (!fields_.effectsoundoff) return;
  ClassInstance effect = getClass(name);
  if (auto* played = std::get_if<LibrarySound>(&effect))
    played->play(kEffectVolume, sound::kPlayOnce);
}

void ShellSound::startMusic(const char* name, float volume, sound::Channel& channel) {
  // This comes before the switch is read, so a request for music silences everything even while
  // music is off.
  audio_.stopAll();
  if (!fields_.bgsoundoff) {
    audio_.stop(channel);
    return;
  }
  ClassInstance music = getClass(name);
  if (auto* loop = std::get_if<LibrarySound>(&music)) {
    channel = loop->play(volume, sound::kLoopForever);
  }
}

}  // namespace pelverine::shell

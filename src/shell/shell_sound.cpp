/*
 * Turns a name into something the shell can show or play. getClass tries the class library first
 * and then the loaded sounds through soundName, while Playsound and startMusic act only on the
 * sound outcome. Each of those two first reads its own flag in fields_, where false means silence.
 */
#include "shell/shell_sound.h"

#include <array>
#include <utility>

namespace pelverine::shell {
namespace {

// The two musics are baked under the title's and the complete panel's
// older names until their own pieces are in the shell's pack.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kStandIns{{
    {ShellSound::kMusic, "title"},
    {ShellSound::kCongratsMusic, "congrats"},
}};

}  // namespace

sound::Channel LibrarySound::play(float volume, int loops) const {
  return audio_->play(name_, volume, loops, 0);
}

std::string ShellSound::soundName(std::string_view name) const {
  if (audio_.hasSound(name)) return std::string(name);
  for (const auto& [wanted, standIn] : kStandIns) {
    if (wanted == name && audio_.hasSound(standIn)) return std::string(standIn);
  }
  return {};
}

ClassInstance ShellSound::getClass(std::string_view name) const {
  if (library_.symbol(name) != nullptr) {
    if (auto part = library_.create(name)) return std::unique_ptr<display::Node>(std::move(part));
  }
  if (std::string found = soundName(name); !found.empty()) return LibrarySound(audio_, found);
  return std::monostate{};
}

void ShellSound::Playsound(std::string_view name) {
  if (!fields_.effectsoundoff) return;
  ClassInstance effect = getClass(name);
  if (auto* played = std::get_if<LibrarySound>(&effect))
    played->play(kEffectVolume, sound::kPlayOnce);
}

void ShellSound::startMusic(const char* name, float volume, sound::Channel& channel) {
  // Runs before the flag and the lookup, so a name without a sound still ends what was playing and
  // leaves channel unchanged.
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

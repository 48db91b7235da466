// The soundless Audio.
#include "platform/sound/silent_audio.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>

namespace pelverine::sound {

namespace {
constexpr std::array<std::uint8_t, 4> kOggMagic{'O', 'g', 'g', 'S'};
constexpr std::array<std::uint8_t, 4> kWavMagic{'R', 'I', 'F', 'F'};

bool startsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, 4>& magic) {
  return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}
}  // namespace

bool looksLikeSoundFile(std::span<const std::uint8_t> bytes) {
  return startsWith(bytes, kOggMagic) || startsWith(bytes, kWavMagic);
}

bool SilentAudio::registerSound(std::string_view name, std::span<const std::uint8_t> bytes) {
  if (!looksLikeSoundFile(bytes)) {
    spdlog::warn("sound {}: not an OGG or WAV file", name);
    return false;
  }
  sounds_.emplace(name);
  return true;
}

void SilentAudio::unregisterSound(std::string_view name) {
  if (auto found = sounds_.find(name); found != sounds_.end()) sounds_.erase(found);
}

bool SilentAudio::hasSound(std::string_view name) const { return sounds_.contains(name); }

Channel SilentAudio::play(std::string_view name, float, int, int) {
  return hasSound(name) ? nextChannel_++ : kNoChannel;
}

}  // namespace pelverine::sound

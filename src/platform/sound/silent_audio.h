#pragma once
// An Audio that plays nothing: used when no sound device opens and by the
// headless host. It still checks and remembers sounds, so a game behaves the
// same with and without a device.

#include <set>
#include <string>
#include <vector>

#include "platform/sound/audio.h"

namespace pelverine::sound {

class SilentAudio final : public Audio {
 public:
  bool registerSound(std::string_view name, std::span<const std::uint8_t> bytes) override;
  void unregisterSound(std::string_view name) override;
  bool hasSound(std::string_view name) const override;
  Channel play(std::string_view name, float volume, int loops, int startMs) override;
  void stop(Channel) override {}
  void stopAll() override { sinceStopAll_.clear(); }
  void setVolume(Channel, float) override {}
  // Silent sounds end at once.
  bool isPlaying(Channel) const override { return false; }

  // The known sounds asked to play since the last stopAll, in order: what a
  // device would still let be heard, for checking the order of sounds and stops.
  const std::vector<std::string>& playedSinceStopAll() const { return sinceStopAll_; }

 private:
  std::set<std::string, std::less<>> sounds_;
  std::vector<std::string> sinceStopAll_;
  Channel nextChannel_ = 1;
};

// True if `bytes` start with the headers of an OGG Vorbis or a WAV file. Damage
// past the headers is found when the sound is first decoded.
bool looksLikeSoundFile(std::span<const std::uint8_t> bytes);
// True if `bytes` start with the headers of an OGG Vorbis file.
bool isOggVorbis(std::span<const std::uint8_t> bytes);

}  // namespace pelverine::sound

// The soundless Audio.
#include "platform/sound/silent_audio.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>

namespace pelverine::sound {

namespace {
constexpr std::array<std::uint8_t, 4> kOggMagic{'O', 'g', 'g', 'S'};
// A WAV file is a RIFF container: "RIFF" at byte 0, a size that is not checked here, "WAVE" at 8
// and the first chunk's name at 12.
constexpr std::array<std::uint8_t, 4> kWavMagic{'R', 'I', 'F', 'F'};
constexpr std::array<std::uint8_t, 4> kWaveForm{'W', 'A', 'V', 'E'};
constexpr std::array<std::uint8_t, 4> kFormatChunk{'f', 'm', 't', ' '};
// The first packet of an OGG Vorbis stream: type 1 (identification), "vorbis".
constexpr std::array<std::uint8_t, 7> kVorbisIdentification{1, 'v', 'o', 'r', 'b', 'i', 's'};
// An OGG page header: 27 fixed bytes, the last of which counts the segments.
constexpr std::size_t kOggPageHeaderBytes = 27;
constexpr std::size_t kOggSegmentCountAt = 26;
constexpr std::size_t kOggVersionAt = 4;
constexpr std::size_t kWaveFormAt = 8;
constexpr std::size_t kFormatChunkAt = 12;

template <std::size_t N>
bool hasAt(std::span<const std::uint8_t> bytes, std::size_t at,
           const std::array<std::uint8_t, N>& expected) {
  // The length test comes first, so input that ends too early counts as a mismatch and is not read
  // past its end.
  return bytes.size() >= at + N && std::equal(expected.begin(), expected.end(),
                                              bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

bool isWave(std::span<const std::uint8_t> bytes) {
  return hasAt(bytes, 0, kWavMagic) && hasAt(bytes, kWaveFormAt, kWaveForm) &&
         hasAt(bytes, kFormatChunkAt, kFormatChunk);
}
}  // namespace

bool isOggVorbis(std::span<const std::uint8_t> bytes) {
  // The magic alone proves just 4 bytes, so the length test must precede the reads of bytes 4 and
  // 26.
  if (!hasAt(bytes, 0, kOggMagic) || bytes.size() < kOggPageHeaderBytes ||
      bytes[kOggVersionAt] != 0) {
    return false;
  }
  // One length byte per segment follows the fixed header, and the packet data comes after them.
  // With 1 segment the packet starts at 28, so at least 35 bytes are needed.
  const std::size_t firstPacket = kOggPageHeaderBytes + bytes[kOggSegmentCountAt];
  return hasAt(bytes, firstPacket, kVorbisIdentification);
}

bool looksLikeSoundFile(std::span<const std::uint8_t> bytes) {
  return isOggVorbis(bytes) || isWave(bytes);
}

bool SilentAudio::registerSound(std::string_view name, std::span<const std::uint8_t> bytes) {
  if (!looksLikeSoundFile(bytes)) {
    spdlog::warn("sound {}: not an OGG or WAV file", name);
    return false;
  }
  // Only the name is kept, not the bytes. Registering a known name again changes nothing.
  sounds_.emplace(name);
  return true;
}

void SilentAudio::unregisterSound(std::string_view name) {
  if (auto found = sounds_.find(name); found != sounds_.end()) sounds_.erase(found);
}

bool SilentAudio::hasSound(std::string_view name) const { return sounds_.contains(name); }

Channel SilentAudio::play(std::string_view name, float, int, int) {
  if (!hasSound(name)) return kNoChannel;
  sinceStopAll_.emplace_back(name);
  // Counting starts at 1, so the first handle differs from kNoChannel.
  return nextChannel_++;
}

}  // namespace pelverine::sound

#pragma once
// Plays the game's sounds: effects and music loops alike are registered once by
// name from their encoded bytes and then played on channels.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pelverine::sound {

// Identifies one playing instance of a sound; stale handles are ignored.
using Channel = std::uint64_t;
inline constexpr Channel kNoChannel = 0;

inline constexpr int kPlayOnce = 0;
inline constexpr int kLoopForever = -1;

class Audio {
 public:
  virtual ~Audio() = default;

  // Decodes OGG or WAV bytes and keeps them under `name`, replacing an earlier
  // sound of that name. Returns false (and logs the reason) for bytes
  // without OGG Vorbis or WAV headers. A sound may be decoded only when first
  // played; one damaged past its headers then plays nothing.
  virtual bool registerSound(std::string_view name, std::span<const std::uint8_t> bytes) = 0;
  virtual void unregisterSound(std::string_view name) = 0;
  virtual bool hasSound(std::string_view name) const = 0;

  // Starts `name` at `volume` (0..1), repeated `loops` more times (kPlayOnce,
  // kLoopForever), `startMs` into the sound. kNoChannel if it cannot play.
  virtual Channel play(std::string_view name, float volume, int loops, int startMs) = 0;
  virtual void stop(Channel channel) = 0;
  virtual void stopAll() = 0;
  virtual void setVolume(Channel channel, float volume) = 0;
  virtual bool isPlaying(Channel channel) const = 0;
};

}  // namespace pelverine::sound

#pragma once
// Long sounds (music) are decoded as they play instead of all at once: a
// minute of music decoded whole is over ten megabytes of samples, while its
// OGG Vorbis bytes are about one.

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace pelverine::sound {

// One playback of an OGG Vorbis sound, decoded on the audio thread a buffer
// at a time and converted to the device's format.
class SoundStream {
 public:
  struct Device {
    int frequency;
    Uint16 format;
    int channels;
  };
  // Plays `encoded` (which the stream keeps alive) `loops` more times after
  // the first (negative: forever), starting `startMs` in. Null if the bytes
  // do not decode.
  static std::unique_ptr<SoundStream> open(std::shared_ptr<const std::vector<std::uint8_t>> encoded,
                                           const Device& device, int loops, int startMs);
  ~SoundStream();
  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;

  // On the audio thread: overwrites `out` with the next `bytes` of samples,
  // silence once the sound has ended.
  void fill(Uint8* out, int bytes);
  // The last sample has been handed out (never, for a sound that loops forever).
  bool finished() const { return finished_.load(); }

 private:
  SoundStream() = default;
  // Decodes the next piece into the converter; false at the very end.
  bool decodeMore();
  // The decoder reads the encoded bytes through these, as if from a file.
  static size_t readBytes(void* target, size_t size, size_t count, void* self);
  static int seekBytes(void* self, ogg_int64_t offset, int whence);
  static long tellBytes(void* self);

  std::shared_ptr<const std::vector<std::uint8_t>> encoded_;
  std::size_t readOffset_ = 0;  // the decoder's position in encoded_
  OggVorbis_File file_{};
  bool fileOpen_ = false;
  SDL_AudioStream* converter_ = nullptr;
  int loopsLeft_ = 0;
  bool decodedSinceLoop_ = false;  // a sound that gives nothing is not looped forever
  bool ended_ = false;             // the decoder has nothing more to give
  std::atomic<bool> finished_{false};
};

}  // namespace pelverine::sound

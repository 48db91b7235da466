#pragma once
// Audio through SDL_mixer, mixed on one of a fixed set of channels. A short
// sound is decoded into a chunk when it is first played (so opening a pack
// full of sounds stays quick); a long one (music) is decoded as it plays, on a
// channel that carries silence for the stream to overwrite.

#include <SDL_mixer.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sound_stream.h"
#include "platform/sound/audio.h"

namespace pelverine::sound {

class MixerAudio final : public Audio {
 public:
  // Opens the default sound device; null (after logging why) if there is none.
  static std::unique_ptr<MixerAudio> open();
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  bool registerSound(std::string_view name, std::span<const std::uint8_t> bytes) override;
  void unregisterSound(std::string_view name) override;
  bool hasSound(std::string_view name) const override;
  Channel play(std::string_view name, float volume, int loops, int startMs) override;
  void stop(Channel channel) override;
  void stopAll() override;
  void setVolume(Channel channel, float volume) override;
  bool isPlaying(Channel channel) const override;

 private:
  static constexpr int kChannelCount = 32;

  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
  };
  using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

  // A registered sound: its encoded bytes until the first play decodes them,
  // or for good when it is streamed.
  struct Sound {
    std::shared_ptr<const std::vector<std::uint8_t>> encoded;
    bool streamed = false;
    ChunkPtr chunk;
    bool undecodable = false;  // reported once, then never tried again
  };

  // A chunk made for one playback that starts partway in; it owns its samples.
  struct OffsetChunk {
    std::unique_ptr<Uint8[]> samples;
    ChunkPtr chunk;
  };

  struct Slot {
    std::uint32_t generation = 0;
    std::string sound;
    std::unique_ptr<OffsetChunk> offsetChunk;
    std::unique_ptr<SoundStream> stream;  // read by the audio thread while the channel plays
  };

  MixerAudio(int frequency, Uint16 format, int channels);
  std::unique_ptr<OffsetChunk> makeOffsetChunk(const Mix_Chunk& source, int loops,
                                               int startMs) const;
  int slotOf(Channel channel) const;
  Channel playStreamed(const std::string& name, Sound& sound, float volume, int loops, int startMs);
  // Frees the channels of streams that have played to their end.
  void haltFinishedStreams() const;
  Channel handleOf(int index, std::string_view name);
  // The decoded chunk of a sound, decoding it now if needed; null if it cannot be.
  Mix_Chunk* decoded(const std::string& name, Sound& sound);

  SoundStream::Device device_{};
  // The silence a streaming channel plays, for its stream to overwrite.
  std::vector<Uint8> silence_;
  ChunkPtr silenceChunk_;
  int bytesPerMs_ = 0;
  int frameBytes_ = 0;
  std::map<std::string, Sound, std::less<>> sounds_;
  std::array<Slot, kChannelCount> slots_;
};

// The device's Audio if one opens, otherwise a silent one (said once in the log).
std::unique_ptr<Audio> openAudio();

}  // namespace pelverine::sound

// SDL_mixer playback with handles, volumes and start offsets.
#include "platform/sdl/mixer_audio.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sound/silent_audio.h"

namespace pelverine::sound {

namespace {
constexpr int kFrequency = 48000;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kMsPerSecond = 1000;
// A handle's low 8 bits hold the channel index plus one and the bits above hold the slot's
// generation, so kChannelCount must stay at 255 or below.
constexpr int kGenerationShift = 8;
// Sounds whose OGG bytes pass this are streamed: about ten seconds of music.
constexpr std::size_t kStreamedBytes = std::size_t{160} * 1024;
constexpr int kSilenceFrames = kBufferFrames;

// The mixer hands a streaming channel's buffer (its silence) to this effect,
// which overwrites it with the stream's next samples.
void streamEffect(int /*channel*/, void* buffer, int bytes, void* stream) {
  static_cast<SoundStream*>(stream)->fill(static_cast<Uint8*>(buffer), bytes);
}

// Clamps before scaling, so out-of-range input ends at silence or at full volume; 0.5 gives 64 of
// the mixer's 128 steps.
int mixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    spdlog::info("no sound: {}", SDL_GetError());
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
    spdlog::info("no sound device: {}", Mix_GetError());
    // The audio subsystem stays up until SDL_Quit: shutting it down here
    // costs a tenth of a second on a machine without sound, in front of the
    // first frame, and gives nothing back.
    return nullptr;
  }
  // The device may open with another rate or channel count than requested, and chunks are
  // converted to what it really uses, so all byte arithmetic starts from the queried values.
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  Mix_AllocateChannels(kChannelCount);
  return std::unique_ptr<MixerAudio>(new MixerAudio(frequency, format, channels));
}

MixerAudio::MixerAudio(int frequency, Uint16 format, int channels)
    : device_{frequency, format, channels},
      frameBytes_(static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels) {
  // For 48000 Hz 16-bit stereo a frame is 4 bytes and a millisecond 192 bytes.
  bytesPerMs_ = frequency * frameBytes_ / kMsPerSecond;
  silence_.assign(static_cast<std::size_t>(kSilenceFrames) * static_cast<std::size_t>(frameBytes_),
                  0);
  // The chunk points into silence_ without copying it, so that vector must not be resized while
  // the chunk exists.
  silenceChunk_.reset(Mix_QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size())));
}

MixerAudio::~MixerAudio() {
  // Halting comes first because the audio thread reads the chunks and streams freed below; these
  // in turn go before the mixer closes, which member destruction after this body would be too late
  // for.
  Mix_HaltChannel(-1);
  for (Slot& slot : slots_) {
    slot.offsetChunk.reset();
    slot.stream.reset();
  }
  silenceChunk_.reset();
  sounds_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::registerSound(std::string_view name, std::span<const std::uint8_t> bytes) {
  if (!looksLikeSoundFile(bytes)) {
    spdlog::warn("sound {}: not an OGG or WAV file", name);
    return false;
  }
  // Replacing a name halts the channels still playing the old sound. Rejected bytes return earlier
  // and leave an existing registration untouched.
  unregisterSound(name);
  Sound sound;
  sound.encoded = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
  // A WAV is decoded whole whatever its size, and so is an OGG of exactly 163840 bytes.
  sound.streamed = isOggVorbis(bytes) && bytes.size() > kStreamedBytes;
  sounds_.emplace(std::string(name), std::move(sound));
  return true;
}

// Only for sounds that are not streamed: the encoded bytes are dropped after the first attempt,
// whether it worked or not, and a streamed sound needs them for each playback.
Mix_Chunk* MixerAudio::decoded(const std::string& name, Sound& sound) {
  if (!sound.chunk && !sound.undecodable) {
    SDL_RWops* stream =
        SDL_RWFromConstMem(sound.encoded->data(), static_cast<int>(sound.encoded->size()));
    sound.chunk.reset(Mix_LoadWAV_RW(stream, 1));
    if (!sound.chunk) {
      spdlog::warn("sound {}: {}", name, Mix_GetError());
      sound.undecodable = true;
    }
    sound.encoded.reset();
  }
  return sound.chunk.get();
}

void MixerAudio::unregisterSound(std::string_view name) {
  auto found = sounds_.find(name);
  if (found == sounds_.end()) return;
  // A playing channel reads the chunk's samples, so it stops first.
  for (int index = 0; index < kChannelCount; ++index) {
    // A slot keeps its sound's name after playback ends, so this may also match an idle channel,
    // where halting does nothing.
    if (slots_[static_cast<std::size_t>(index)].sound == name) Mix_HaltChannel(index);
  }
  sounds_.erase(found);
}

bool MixerAudio::hasSound(std::string_view name) const { return sounds_.contains(name); }

std::unique_ptr<MixerAudio::OffsetChunk> MixerAudio::makeOffsetChunk(const Mix_Chunk& source,
                                                                     int loops, int startMs) const {
  // Lengths and offsets are cut to whole frames, as a split frame would swap or garble the
  // channels. With 192 bytes per ms, a 192000-byte sound started at 250 ms has offset 48000 and
  // tail 144000; two loops make 528000 bytes, endless looping 192000.
  const Uint32 length = source.alen - source.alen % static_cast<Uint32>(frameBytes_);
  Uint32 offset = static_cast<Uint32>(startMs) * static_cast<Uint32>(bytesPerMs_);
  offset = std::min(length, offset - offset % static_cast<Uint32>(frameBytes_));
  const Uint32 tail = length - offset;
  // Looping forever from an offset sounds the same as looping the sound
  // rotated to start there; a finite count plays the tail, then whole copies.
  const Uint32 total = loops < 0 ? length : tail + static_cast<Uint32>(loops) * length;
  // Starting at or past the end with no loops leaves nothing to play, and play() then returns
  // kNoChannel.
  if (total == 0) return nullptr;
  auto made = std::make_unique<OffsetChunk>();
  made->samples = std::make_unique<Uint8[]>(total);
  Uint8* out = made->samples.get();
  std::memcpy(out, source.abuf + offset, tail);
  out += tail;
  if (loops < 0) {
    std::memcpy(out, source.abuf, offset);
  } else {
    for (int i = 0; i < loops; ++i, out += length) std::memcpy(out, source.abuf, length);
  }
  // The mixer does not copy these samples, so they have to live as long as the chunk does.
  made->chunk.reset(Mix_QuickLoad_RAW(made->samples.get(), total));
  if (!made->chunk) return nullptr;
  return made;
}

Channel MixerAudio::play(std::string_view name, float volume, int loops, int startMs) {
  auto found = sounds_.find(name);
  if (found == sounds_.end()) return kNoChannel;
  // A finished stream's channel goes on looping silence, so it is freed here before the mixer
  // looks for an idle one.
  haltFinishedStreams();
  if (found->second.streamed)
    return playStreamed(found->first, found->second, volume, loops, startMs);
  std::unique_ptr<OffsetChunk> offsetChunk;
  Mix_Chunk* chunk = decoded(found->first, found->second);
  if (chunk == nullptr) return kNoChannel;
  int mixerLoops = loops < 0 ? -1 : loops;
  if (startMs > 0) {
    offsetChunk = makeOffsetChunk(*chunk, loops, startMs);
    if (!offsetChunk) return kNoChannel;
    chunk = offsetChunk->chunk.get();
    // A finite loop count is already written out in the offset chunk, so the mixer plays that
    // once.
    mixerLoops = loops < 0 ? -1 : 0;
  }
  const int index = Mix_PlayChannel(-1, chunk, mixerLoops);
  // With every channel busy the mixer returns -1, and the unused offset chunk is freed on return.
  if (index < 0 || index >= kChannelCount) return kNoChannel;
  Mix_Volume(index, mixerVolume(volume));
  Slot& slot = slots_[static_cast<std::size_t>(index)];
  // The channel was free, so its previous offset chunk and stream are no longer read.
  slot.offsetChunk = std::move(offsetChunk);
  slot.stream.reset();
  return handleOf(index, name);
}

Channel MixerAudio::playStreamed(const std::string& name, Sound& sound, float volume, int loops,
                                 int startMs) {
  if (sound.undecodable || !silenceChunk_) return kNoChannel;
  std::unique_ptr<SoundStream> stream =
      SoundStream::open(sound.encoded, device_, loops < 0 ? -1 : loops, startMs);
  if (!stream) {
    spdlog::warn("sound {}: not a readable OGG Vorbis stream", name);
    sound.undecodable = true;
    return kNoChannel;
  }
  // The channel starts muted, so the silence it plays before the stream is
  // attached is never heard as a gap before the music.
  const int index = Mix_PlayChannel(-1, silenceChunk_.get(), -1);
  if (index < 0 || index >= kChannelCount) return kNoChannel;
  Mix_Volume(index, 0);
  Slot& slot = slots_[static_cast<std::size_t>(index)];
  slot.offsetChunk.reset();
  slot.stream = std::move(stream);
  // The slot owns the stream before the effect gets its raw pointer, so the audio thread has a
  // live object for as long as the channel plays.
  if (Mix_RegisterEffect(index, streamEffect, nullptr, slot.stream.get()) == 0) {
    Mix_HaltChannel(index);
    return kNoChannel;
  }
  Mix_Volume(index, mixerVolume(volume));
  return handleOf(index, name);
}

Channel MixerAudio::handleOf(int index, std::string_view name) {
  Slot& slot = slots_[static_cast<std::size_t>(index)];
  slot.sound = std::string(name);
  // A new generation makes handles from the channel's earlier playbacks stale. Index 3 at
  // generation 2 gives 2 * 256 + 4 = 516.
  ++slot.generation;
  return (static_cast<Channel>(slot.generation) << kGenerationShift) |
         static_cast<Channel>(index + 1);
}

void MixerAudio::haltFinishedStreams() const {
  for (int index = 0; index < kChannelCount; ++index) {
    const Slot& slot = slots_[static_cast<std::size_t>(index)];
    if (slot.stream && slot.stream->finished() && Mix_Playing(index) != 0) Mix_HaltChannel(index);
  }
}

// Reverses handleOf: 516 yields index 3 and generation 2. A low byte of zero or an outdated
// generation gives -1, so an old handle cannot stop or change a newer sound on the same channel.
int MixerAudio::slotOf(Channel channel) const {
  const auto index = static_cast<int>(channel & ((Channel{1} << kGenerationShift) - 1)) - 1;
  if (index < 0 || index >= kChannelCount) return -1;
  const auto generation = static_cast<std::uint32_t>(channel >> kGenerationShift);
  if (slots_[static_cast<std::size_t>(index)].generation != generation) return -1;
  return index;
}

void MixerAudio::stop(Channel channel) {
  if (const int index = slotOf(channel); index >= 0) Mix_HaltChannel(index);
}

void MixerAudio::stopAll() { Mix_HaltChannel(-1); }

void MixerAudio::setVolume(Channel channel, float volume) {
  if (const int index = slotOf(channel); index >= 0) Mix_Volume(index, mixerVolume(volume));
}

bool MixerAudio::isPlaying(Channel channel) const {
  const int index = slotOf(channel);
  if (index < 0) return false;
  const Slot& slot = slots_[static_cast<std::size_t>(index)];
  // The mixer still reports such a channel as playing because of its endless silence, so the
  // stream's own end is checked first.
  if (slot.stream && slot.stream->finished()) return false;
  return Mix_Playing(index) != 0;
}

// Callers get a usable Audio even without a device, so they need no null check.
std::unique_ptr<Audio> openAudio() {
  if (auto device = MixerAudio::open()) return device;
  spdlog::warn("no audio device opened; the game plays silently");
  return std::make_unique<SilentAudio>();
}

}  // namespace pelverine::sound

// OGG Vorbis decoding from memory, one buffer at a time, through SDL's converter.
#include "platform/sdl/sound_stream.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace pelverine::sound {
namespace {

constexpr int kDecodeBytes = 8192;  // one read of 16-bit samples from the decoder
// These three describe the samples ov_read returns and must match the AUDIO_S16LSB input format
// given to the converter in open.
constexpr int kLittleEndian = 0;
constexpr int kSixteenBit = 2;
constexpr int kSigned = 1;
constexpr ogg_int64_t kMsPerSecond = 1000;

}  // namespace

// Follows fread: it returns whole items, and 0 at the end of the bytes. At offset 8192 of 10000
// bytes, a request for 8192 single bytes gets 1808.
size_t SoundStream::readBytes(void* target, size_t size, size_t count, void* self) {
  auto* stream = static_cast<SoundStream*>(self);
  const std::vector<std::uint8_t>& bytes = *stream->encoded_;
  if (size == 0) return 0;
  const std::size_t given = std::min(size * count, bytes.size() - stream->readOffset_);
  std::memcpy(target, bytes.data() + stream->readOffset_, given);
  stream->readOffset_ += given;
  return given / size;
}

int SoundStream::seekBytes(void* self, ogg_int64_t offset, int whence) {
  auto* stream = static_cast<SoundStream*>(self);
  const auto size = static_cast<ogg_int64_t>(stream->encoded_->size());
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(stream->readOffset_);
  if (whence == SEEK_END) base = size;
  const ogg_int64_t target = base + offset;
  // The position just past the last byte is allowed, as the decoder seeks to the end to learn the
  // length. A refused seek leaves readOffset_ alone, so readBytes can subtract it from the size
  // without wrapping.
  if (target < 0 || target > size) return -1;
  stream->readOffset_ = static_cast<std::size_t>(target);
  return 0;
}

long SoundStream::tellBytes(void* self) {
  return static_cast<long>(static_cast<SoundStream*>(self)->readOffset_);
}

std::unique_ptr<SoundStream> SoundStream::open(
    std::shared_ptr<const std::vector<std::uint8_t>> encoded, const Device& device, int loops,
    int startMs) {
  if (!encoded || encoded->empty()) return nullptr;
  // Every early return below destroys this object, and the destructor frees only what has been set
  // up by then. The decoder keeps its address for the callbacks, so it must not move.
  std::unique_ptr<SoundStream> stream(new SoundStream());
  stream->encoded_ = std::move(encoded);
  // No close callback: the bytes belong to encoded_.
  const ov_callbacks callbacks{readBytes, seekBytes, nullptr, tellBytes};
  if (ov_open_callbacks(stream.get(), &stream->file_, nullptr, 0, callbacks) != 0) return nullptr;
  stream->fileOpen_ = true;
  const vorbis_info* info = ov_info(&stream->file_, -1);
  if (info == nullptr || info->channels <= 0 || info->rate <= 0) return nullptr;
  stream->converter_ = SDL_NewAudioStream(AUDIO_S16LSB, static_cast<Uint8>(info->channels),
                                          static_cast<int>(info->rate), device.format,
                                          static_cast<Uint8>(device.channels), device.frequency);
  if (stream->converter_ == nullptr) return nullptr;
  // Starting partway in: the rest of the sound, then whole copies as asked.
  const ogg_int64_t length = ov_pcm_total(&stream->file_, -1);
  if (length <= 0) return nullptr;
  // Milliseconds become sample frames in 64 bits: 1500 ms at 44100 Hz is 66150. A start past the
  // end is cut to the length.
  const ogg_int64_t start =
      std::min<ogg_int64_t>(length, static_cast<ogg_int64_t>(startMs) * info->rate / kMsPerSecond);
  // For an endless sound a start at the very end wraps to 0; otherwise decodeMore would meet the
  // end with nothing decoded and stop at once.
  if (start > 0 && ov_pcm_seek(&stream->file_, loops < 0 ? start % length : start) != 0) {
    return nullptr;
  }
  stream->loopsLeft_ = loops;
  return stream;
}

SoundStream::~SoundStream() {
  if (converter_ != nullptr) SDL_FreeAudioStream(converter_);
  if (fileOpen_) ov_clear(&file_);
}

// Each successful call adds one read to the converter. The converter is not flushed between loops,
// so the end of one pass runs straight into the next.
bool SoundStream::decodeMore() {
  std::array<char, kDecodeBytes> samples{};
  int section = 0;
  for (;;) {
    const long got = ov_read(&file_, samples.data(), kDecodeBytes, kLittleEndian, kSixteenBit,
                             kSigned, &section);
    if (got > 0) {
      decodedSinceLoop_ = true;
      return SDL_AudioStreamPut(converter_, samples.data(), static_cast<int>(got)) == 0;
    }
    // The end (or damage past the start): loop back while loops are left.
    if (got < 0 && got != OV_HOLE) return false;
    // A hole is a gap in the data that the decoder can get past, so reading goes on.
    if (got == OV_HOLE) continue;
    if (loopsLeft_ == 0 || !decodedSinceLoop_ || ov_pcm_seek(&file_, 0) != 0) return false;
    decodedSinceLoop_ = false;
    // Two loops count down to 0 and give three passes in all; a negative count is never lowered,
    // so it never runs out.
    if (loopsLeft_ > 0) --loopsLeft_;
  }
}

// Drains the converter first and decodes only when it is empty, so little more than one read is
// held at a time.
void SoundStream::fill(Uint8* out, int bytes) {
  int written = 0;
  while (written < bytes) {
    const int got = SDL_AudioStreamGet(converter_, out + written, bytes - written);
    if (got > 0) {
      written += got;
      continue;
    }
    // Once ended_ is set, an empty converter means that the flushed tail is out too.
    if (got < 0 || ended_) break;
    if (!decodeMore()) {
      ended_ = true;
      // What the converter still holds comes out once it is flushed.
      SDL_AudioStreamFlush(converter_);
    }
  }
  if (written < bytes) {
    std::memset(out + written, 0, static_cast<std::size_t>(bytes - written));
    // Set only when a buffer falls short: if the last samples fill one exactly, the next call
    // reports the end. A converter error alone does not count as finished.
    if (ended_) finished_.store(true);
  }
}

}  // namespace pelverine::sound

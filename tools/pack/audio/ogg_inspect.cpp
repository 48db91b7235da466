/*
 * Decodes an OGG Vorbis stream held in memory from start to end to measure its format, length and
 * peak. libvorbisfile pulls bytes through a callback that advances a cursor over the caller's
 * vector, and the decode loop folds each block into the result.
 */
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pack/audio/sound_bake.h"

namespace pelverine::pack::audio {
namespace {

// Lets libvorbisfile read from a byte buffer instead of a file.
struct Cursor {
  const std::vector<std::uint8_t>* bytes;
  std::size_t pos = 0;
};

std::size_t readBytes(void* into, std::size_t size, std::size_t count, void* source) {
  auto* c = static_cast<Cursor*>(source);
  const std::size_t wanted = size * count;
  // Clamped to what is left, so the read returns 0 at the end of the buffer, which libvorbisfile
  // takes as end of stream.
  const std::size_t n = std::min(wanted, c->bytes->size() - c->pos);
  std::memcpy(into, c->bytes->data() + c->pos, n);
  c->pos += n;
  return size == 0 ? 0 : n / size;
}

constexpr int kDecodeChunkFrames = 4096;

}  // namespace

std::optional<OggInfo> inspectOgg(const std::vector<std::uint8_t>& ogg) {
  Cursor cursor{&ogg};
  // Without a seek callback the stream counts as non-seekable, so its length comes from counting
  // decoded frames: 88200 at 44100 Hz is 2 seconds.
  ov_callbacks callbacks{readBytes, nullptr, nullptr, nullptr};
  OggVorbis_File file;
  if (ov_open_callbacks(&cursor, &file, nullptr, 0, callbacks) != 0) return std::nullopt;
  const vorbis_info* info = ov_info(&file, -1);
  OggInfo result;
  result.channels = info->channels;
  result.sampleRate = static_cast<int>(info->rate);
  long frames = 0;
  bool valid = true;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    const long n = ov_read_float(&file, &pcm, kDecodeChunkFrames, &section);
    if (n == 0) break;
    if (n < 0) {
      valid = false;
      break;
    }
    for (int ch = 0; ch < result.channels; ++ch) {
      for (long i = 0; i < n; ++i) {
        result.peak = std::max(result.peak, static_cast<double>(std::fabs(pcm[ch][i])));
      }
    }
    frames += n;
  }
  ov_clear(&file);
  if (!valid || result.sampleRate <= 0) return std::nullopt;
  result.seconds = static_cast<double>(frames) / result.sampleRate;
  return result;
}

}  // namespace pelverine::pack::audio

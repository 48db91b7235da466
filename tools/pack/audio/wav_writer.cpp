/*
 * Builds a mono 16-bit WAV file in memory, a 44-byte header followed by the samples, and writes it
 * in one go. Multi-byte fields pass through one helper that fixes RIFF's little-endian order
 * whatever the host uses.
 */
#include "pack/audio/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace pelverine::pack::audio {
namespace {

constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kMono = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint32_t kFmtChunkSize = 16;
// 4 + 24 + 8 bytes; 1000 samples make 2000 data bytes and a RIFF size of 2036.
constexpr std::uint32_t kHeaderBytesAfterSize = 36;  // "WAVE" + fmt chunk + data chunk header
constexpr double kFullScale = 32767.0;

// Lowest byte first: 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
void put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
  }
}

}  // namespace

bool writeWav16(const std::filesystem::path& file, const std::vector<float>& samples,
                int sampleRate) {
  const auto rate = static_cast<std::uint32_t>(sampleRate);
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  const std::uint32_t blockAlign = kMono * kBitsPerSample / 8;
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  put(out, kHeaderBytesAfterSize + dataBytes, 4);
  out += "WAVEfmt ";
  put(out, kFmtChunkSize, 4);
  put(out, kPcmFormat, 2);
  put(out, kMono, 2);
  put(out, rate, 4);
  put(out, rate * blockAlign, 4);
  put(out, blockAlign, 2);
  put(out, kBitsPerSample, 2);
  out += "data";
  put(out, dataBytes, 4);
  for (const float s : samples) {
    const double clamped = std::clamp(static_cast<double>(s), -1.0, 1.0);
    // Scaling by 32767 keeps +1.0 inside int16_t: 1.0 gives 32767, -1.0 gives -32767 and 0.5
    // rounds to 16384.
    const auto value = static_cast<std::int16_t>(std::lround(clamped * kFullScale));
    put(out, static_cast<std::uint16_t>(value), 2);
  }
  std::ofstream stream(file, std::ios::binary);
  stream.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(stream);
}

}  // namespace pelverine::pack::audio

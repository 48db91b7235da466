#pragma once
// Writes samples as a 16-bit PCM WAV file, the hand-off format to the encoder.

#include <filesystem>
#include <vector>

namespace pelverine::pack::audio {

// Writes mono `samples` (-1..1, clamped) to `file`; false if it cannot be written.
bool writeWav16(const std::filesystem::path& file, const std::vector<float>& samples,
                int sampleRate);

}  // namespace pelverine::pack::audio

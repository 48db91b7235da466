#pragma once
// The last step of every bake: SoX post-processes a WAV file and encodes it
// as OGG Vorbis. SoX runs in repeatable mode so equal input gives equal bytes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "pack/audio/sound_bake.h"

namespace pelverine::pack::audio {

// Encodes `wav` after applying the SoX `effects` (e.g. {"trim", "0", "2.5"})
// and scaling its loudest sample to `peakDb` dBFS. Returns the OGG bytes or
// the reason it failed, with SoX's own message.
std::variant<std::vector<std::uint8_t>, std::string> encodeOgg(
    const std::filesystem::path& wav, const std::vector<std::string>& effects, double peakDb,
    const std::filesystem::path& scratch, const BakeOptions& options);

// Runs `sox` with `args`, returning an empty string or the reason it failed.
std::string runSox(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                   const BakeOptions& options);

// Reads a whole file; false if it cannot be read.
bool readFileBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes);

}  // namespace pelverine::pack::audio

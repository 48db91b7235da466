#pragma once
// Reads how long a Standard MIDI File plays, so a looping tune can be cut at
// its musical end and its reverb tail folded back onto its start.

#include <cstdint>
#include <optional>
#include <vector>

namespace pelverine::pack::audio {

// Seconds from the start to the last note event of any track, following the file's
// tempo changes; nullopt if the bytes are not a MIDI file this can read.
std::optional<double> midiSeconds(const std::vector<std::uint8_t>& midi);

}  // namespace pelverine::pack::audio

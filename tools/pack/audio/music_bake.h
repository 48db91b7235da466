#pragma once
// Bakes an ABC tune: abc2midi writes MIDI, fluidsynth plays it through the
// General MIDI sound font, and SoX trims, folds or fades the tail and encodes.
//
// Comment lines of the form "%bake <word> [value]" tune the bake:
//   %bake loop          the tune repeats: cut it at its musical end and mix the
//                       reverb tail back onto its start, so the loop point is seamless
//   %bake tail 2.0      (one-shot tunes) seconds of ringing kept after the last note, faded
//   %bake peak -1.5     dBFS of the loudest sample

#include <filesystem>
#include <string>

#include "pack/audio/sound_bake.h"

namespace pelverine::pack::audio {

BakeResult bakeMusic(const std::filesystem::path& source, const std::string& text,
                     const std::filesystem::path& scratch, const BakeOptions& options);

}  // namespace pelverine::pack::audio

#pragma once
// The small synthesiser that renders an effect description into samples.
// It has no clock or global state: the same description and seed always give
// the same samples, so a baked effect never changes unless its source does.

#include <vector>

#include "pack/audio/effect_source.h"

namespace pelverine::pack::audio {

// Bumped whenever a change here alters rendered output, so cached bakes expire.
inline constexpr int kSynthVersion = 1;

// Renders `spec` as mono samples in -1..1 at `sampleRate`, scaled so the
// loudest one sits at spec.peak dBFS, with a short fade at the very end.
std::vector<float> renderEffect(const EffectSpec& spec, int sampleRate);

}  // namespace pelverine::pack::audio

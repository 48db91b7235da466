#pragma once
// The YAML description of a short synthesised effect, read and checked.
// The format is described for sound designers in docs/sound.md.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pelverine::pack::audio {

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

struct FilterSpec {
  FilterType type = FilterType::None;
  double cutoff = 1000;  // Hz at the layer's start
  double cutoffEnd = 0;  // Hz at the end of the sweep; 0 keeps cutoff
  double q = 0.707;      // resonance; 0.707 is flat
};

struct LayerSpec {
  Wave wave = Wave::Sine;
  double start = 0;                   // seconds from the effect's start
  double pitch = 440;                 // Hz; unused by noise
  double pitchEnd = 0;                // Hz reached after `glide` seconds; 0 keeps pitch
  double glide = 0;                   // seconds; 0 means the layer's whole envelope
  std::vector<double> partials{1.0};  // multiples of pitch, each 6 dB quieter than the last
  double level = 0;                   // dB
  double attack = 0.005;              // seconds of rise, shaped so it never clicks
  double hold = 0;                    // seconds at full level
  double decay = 0.3;                 // seconds to fall by 60 dB after the hold
  double vibratoRate = 0;             // Hz
  double vibratoDepth = 0;            // fraction of the pitch, e.g. 0.02
  FilterSpec filter;
};

struct EchoSpec {
  double delay = 0;     // seconds; 0 means no echo
  double feedback = 0;  // 0..0.9, how much of each repeat comes back
  double mix = 0;       // 0..1, level of the repeats against the dry sound
};

struct EffectSpec {
  double length = 0;  // seconds, the whole sound including its tail
  double peak = -3;   // dBFS the loudest sample is scaled to
  std::uint32_t seed = 1;
  EchoSpec echo;
  std::vector<LayerSpec> layers;
};

struct SourceProblem {
  int line = 0;  // 1-based
  std::string reason;
};

// Parses and checks an effect description; `text` is the file's contents.
std::variant<EffectSpec, SourceProblem> parseEffect(const std::string& text);

}  // namespace pelverine::pack::audio

/*
 * Turns the YAML text of an effect into an EffectSpec, or into the line and reason of the first
 * problem met. parseEffect loads the text and gives the root to parseRoot, which sends each layer
 * through parseLayer and, from there, any filter through parseFilter. The helpers throw Problem
 * from whatever depth they reach, and parseEffect catches it, so no caller in between has to pass
 * errors along. The ranges kept here leave the renderer with positive decay times and frequencies,
 * which it uses as divisors.
 */
#include "pack/audio/effect_source.h"

#include <yaml-cpp/yaml.h>

#include <cmath>
#include <set>

namespace pelverine::pack::audio {
namespace {

// Limits that keep effects short and the synthesiser's maths well behaved.
constexpr double kMaxLength = 10.0;
// These bounds apply to frequencies written in the source; defaults, and the 0 that stands for an
// absent end value, do not pass through them.
constexpr double kMinFrequency = 20.0;
constexpr double kMaxFrequency = 18000.0;
constexpr double kMinAttack = 0.001;  // faster rises click
constexpr double kMaxLevelDb = 12.0;
constexpr double kMinLevelDb = -90.0;
constexpr double kMaxPeakDb = -0.5;  // leaves room for the encoder's overshoot
// Below 1, so each repeat is weaker than the one before; at 0.9 a repeat falls to about 0.35 of
// its level after ten more passes.
constexpr double kMaxFeedback = 0.9;
constexpr std::size_t kMaxPartials = 16;
constexpr std::size_t kMaxLayers = 32;

// Thrown inside the parser and turned into a SourceProblem at its edge.
struct Problem {
  int line;
  std::string reason;
};

// yaml-cpp marks count lines from 0, while SourceProblem counts from 1.
int lineOf(const YAML::Node& node) { return node.Mark().line + 1; }

// Absent optional keys quietly take defaults, so without this check a misspelt key would be
// ignored and its default used.
void checkKeys(const YAML::Node& map, const std::set<std::string>& allowed, const char* what) {
  if (!map.IsMap()) throw Problem{lineOf(map), std::string(what) + " must be a mapping"};
  for (const auto& entry : map) {
    // A key that is itself a list or mapping makes as<> throw a YAML::Exception, which parseEffect
    // also reports as a SourceProblem.
    const auto key = entry.first.as<std::string>();
    if (!allowed.contains(key)) {
      throw Problem{lineOf(entry.first), "unknown key '" + key + "' in " + what};
    }
  }
}

// Reads an optional number, with both ends of the range allowed. The fallback is returned without
// a range check, so it may lie outside lo..hi. A key written with no value counts as present and
// is rejected.
double number(const YAML::Node& map, const char* key, double fallback, double lo, double hi) {
  const YAML::Node node = map[key];
  if (!node) return fallback;
  double value = 0;
  // YAML can spell NaN and infinity; NaN would pass the range test below, because both comparisons
  // are false for it.
  if (!node.IsScalar() || !YAML::convert<double>::decode(node, value) || !std::isfinite(value)) {
    throw Problem{lineOf(node), std::string("'") + key + "' must be a number"};
  }
  if (value < lo || value > hi) {
    throw Problem{lineOf(node), std::string("'") + key + "' is " + node.Scalar() + ", outside " +
                                    std::to_string(lo) + " .. " + std::to_string(hi)};
  }
  return value;
}

double frequency(const YAML::Node& map, const char* key, double fallback) {
  return number(map, key, fallback, kMinFrequency, kMaxFrequency);
}

Wave parseWave(const YAML::Node& node) {
  const std::string& name = node.Scalar();
  if (name == "sine") return Wave::Sine;
  if (name == "triangle") return Wave::Triangle;
  if (name == "square") return Wave::Square;
  if (name == "saw") return Wave::Saw;
  if (name == "noise") return Wave::Noise;
  throw Problem{lineOf(node),
                "unknown waveform '" + name + "' (use sine, triangle, square, saw or noise)"};
}

FilterSpec parseFilter(const YAML::Node& node) {
  checkKeys(node, {"type", "cutoff", "cutoff_end", "q"}, "filter");
  FilterSpec filter;
  const YAML::Node type = node["type"];
  if (!type) throw Problem{lineOf(node), "filter needs a 'type'"};
  const std::string& name = type.Scalar();
  if (name == "lowpass") {
    filter.type = FilterType::Lowpass;
  } else if (name == "highpass") {
    filter.type = FilterType::Highpass;
  } else if (name == "bandpass") {
    filter.type = FilterType::Bandpass;
  } else {
    throw Problem{lineOf(type),
                  "unknown filter type '" + name + "' (use lowpass, highpass or bandpass)"};
  }
  filter.cutoff = frequency(node, "cutoff", filter.cutoff);
  // Absent becomes 0, which glideTo reads as "no sweep"; a 0 written in the source is refused,
  // being under the 20 Hz minimum.
  filter.cutoffEnd = node["cutoff_end"] ? frequency(node, "cutoff_end", 0) : 0;
  filter.q = number(node, "q", filter.q, 0.3, 20.0);
  return filter;
}

LayerSpec parseLayer(const YAML::Node& node, double length) {
  checkKeys(node,
            {"wave", "start", "pitch", "pitch_end", "glide", "partials", "level", "attack", "hold",
             "decay", "vibrato", "filter"},
            "layer");
  LayerSpec layer;
  const YAML::Node wave = node["wave"];
  if (!wave) throw Problem{lineOf(node), "layer needs a 'wave'"};
  layer.wave = parseWave(wave);
  layer.start = number(node, "start", 0, 0, length);
  // The range above lets start equal length: in a 2 second effect, 2.0 passes it but would leave
  // the layer no samples.
  if (node["start"] && layer.start >= length) {
    throw Problem{lineOf(node["start"]), "layer starts after the effect has ended"};
  }
  if (layer.wave != Wave::Noise && !node["pitch"]) {
    throw Problem{lineOf(node), "a " + wave.Scalar() + " layer needs a 'pitch'"};
  }
  // A pitch given to a noise layer is still range-checked, although the noise branch of the
  // renderer does not use it.
  layer.pitch = frequency(node, "pitch", layer.pitch);
  layer.pitchEnd = node["pitch_end"] ? frequency(node, "pitch_end", 0) : 0;
  layer.glide = number(node, "glide", 0, 0, kMaxLength);
  if (const YAML::Node partials = node["partials"]) {
    if (!partials.IsSequence() || partials.size() == 0 || partials.size() > kMaxPartials) {
      throw Problem{lineOf(partials), "'partials' must be a list of 1 to " +
                                          std::to_string(kMaxPartials) + " numbers"};
    }
    // The spec starts with the single partial 1.0, which would otherwise stay in front of the
    // listed ones.
    layer.partials.clear();
    for (const auto& p : partials) {
      double value = 0;
      // Written as !(value > 0) so that NaN is refused too; infinity fails the upper limit.
      if (!p.IsScalar() || !YAML::convert<double>::decode(p, value) || !(value > 0) || value > 64) {
        throw Problem{lineOf(p), "a partial must be a number above 0 and at most 64"};
      }
      layer.partials.push_back(value);
    }
  }
  layer.level = number(node, "level", 0, kMinLevelDb, kMaxLevelDb);
  layer.attack = number(node, "attack", layer.attack, kMinAttack, kMaxLength);
  layer.hold = number(node, "hold", 0, 0, kMaxLength);
  // The minimum must stay above 0: the envelope divides by decay, and the default glide and the
  // filter sweep divide by attack + hold + decay.
  layer.decay = number(node, "decay", layer.decay, 0.005, kMaxLength);
  if (const YAML::Node vibrato = node["vibrato"]) {
    checkKeys(vibrato, {"rate", "depth"}, "vibrato");
    // Any vibrato mapping, even an empty one, switches vibrato on: the renderer tests only for a
    // rate above 0.
    layer.vibratoRate = number(vibrato, "rate", 5, 0.1, 60);
    layer.vibratoDepth = number(vibrato, "depth", 0.01, 0, 0.5);
  }
  if (const YAML::Node filter = node["filter"]) layer.filter = parseFilter(filter);
  return layer;
}

EffectSpec parseRoot(const YAML::Node& root) {
  if (!root.IsMap()) throw Problem{lineOf(root), "an effect must be a mapping of keys"};
  checkKeys(root, {"length", "peak", "seed", "echo", "layers"}, "effect");
  EffectSpec spec;
  if (!root["length"]) throw Problem{lineOf(root), "an effect needs a 'length' in seconds"};
  // The check above makes the fallback 0 unreachable. Length is read before the layers because
  // their start times are checked against it.
  spec.length = number(root, "length", 0, 0.01, kMaxLength);
  spec.peak = number(root, "peak", spec.peak, kMinLevelDb, kMaxPeakDb);
  // The upper limit is the largest 32-bit value, so the cast cannot overflow; a fraction is
  // dropped, 2.7 becoming 2.
  spec.seed = static_cast<std::uint32_t>(number(root, "seed", 1, 0, 4294967295.0));
  if (const YAML::Node echo = root["echo"]) {
    checkKeys(echo, {"delay", "feedback", "mix"}, "echo");
    spec.echo.delay = number(echo, "delay", 0.1, 0.005, 2.0);
    spec.echo.feedback = number(echo, "feedback", 0.3, 0, kMaxFeedback);
    spec.echo.mix = number(echo, "mix", 0.3, 0, 1);
  }
  const YAML::Node layers = root["layers"];
  if (!layers || !layers.IsSequence() || layers.size() == 0) {
    // Missing layers have no line of their own, so the root's line is reported instead.
    throw Problem{layers ? lineOf(layers) : lineOf(root), "an effect needs a list of 'layers'"};
  }
  if (layers.size() > kMaxLayers) {
    throw Problem{lineOf(layers), "at most " + std::to_string(kMaxLayers) + " layers"};
  }
  for (const auto& layer : layers) spec.layers.push_back(parseLayer(layer, spec.length));
  return spec;
}

}  // namespace

std::variant<EffectSpec, SourceProblem> parseEffect(const std::string& text) {
  try {
    return parseRoot(YAML::Load(text));
  } catch (const Problem& p) {
    return SourceProblem{p.line, p.reason};
  } catch (const YAML::Exception& e) {
    // Covers syntax errors and failed conversions; msg is the bare reason, without the position
    // text that what() adds.
    return SourceProblem{e.mark.line + 1, e.msg};
  }
}

}  // namespace pelverine::pack::audio

#include "pack/audio/effect_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace pelverine::pack::audio {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kSixtyDb = 6.907755;      // ln(1000): a 60 dB fall in amplitude
constexpr double kPartialStep = 0.5;       // each further partial is 6 dB quieter
constexpr double kEndFadeSeconds = 0.004;  // stops a cut-off tail from clicking
constexpr double kSilentBelow = 1e-5;      // envelope level after which a layer stops

double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

// A seeded xorshift generator: cheap, and the same on every machine.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  std::uint32_t state_;
};

// A second-order filter whose cutoff may move every sample (RBJ cookbook forms).
class Biquad {
 public:
  Biquad(FilterType type, double q) : type_(type), q_(q) {}

  double process(double x, double cutoff, double sampleRate) {
    if (type_ == FilterType::None) return x;
    const double w = kTwoPi * std::min(cutoff, sampleRate * 0.45) / sampleRate;
    const double alpha = std::sin(w) / (2.0 * q_);
    const double cw = std::cos(w);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (type_) {
      case FilterType::Lowpass:
        b0 = (1 - cw) / 2;
        b1 = 1 - cw;
        b2 = b0;
        break;
      case FilterType::Highpass:
        b0 = (1 + cw) / 2;
        b1 = -(1 + cw);
        b2 = b0;
        break;
      case FilterType::Bandpass:
        b0 = alpha;
        b1 = 0;
        b2 = -alpha;
        break;
      case FilterType::None:
        break;
    }
    const double a0 = 1 + alpha;
    const double a1 = -2 * cw;
    const double a2 = 1 - alpha;
    const double y = (b0 * x + b1 * x1_ + b2 * x2_ - a1 * y1_ - a2 * y2_) / a0;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  FilterType type_;
  double q_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

double oscillator(Wave wave, double phase) {
  const double t = phase - std::floor(phase);  // 0..1 through the cycle
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * t);
    case Wave::Triangle:
      return 4.0 * std::abs(t - 0.5) - 1.0;
    case Wave::Square:
      return t < 0.5 ? 1.0 : -1.0;
    case Wave::Saw:
      return 2.0 * t - 1.0;
    case Wave::Noise:
      break;
  }
  return 0.0;
}

// Level of the envelope `t` seconds into a layer: a raised-cosine rise, a
// hold, then an exponential fall of 60 dB over `decay` seconds.
double envelope(const LayerSpec& layer, double t) {
  if (t < layer.attack) return 0.5 - 0.5 * std::cos(std::numbers::pi * t / layer.attack);
  t -= layer.attack;
  if (t < layer.hold) return 1.0;
  t -= layer.hold;
  return std::exp(-kSixtyDb * t / layer.decay);
}

// Moves exponentially from `from` to `to` as `progress` goes 0..1.
double glideTo(double from, double to, double progress) {
  if (to <= 0) return from;
  return from * std::pow(to / from, std::clamp(progress, 0.0, 1.0));
}

void renderLayer(const LayerSpec& layer, std::uint32_t seed, double rate,
                 std::vector<double>& mix) {
  const auto first = static_cast<std::size_t>(std::llround(layer.start * rate));
  const double shaped = layer.attack + layer.hold + layer.decay;
  const double glide = layer.glide > 0 ? layer.glide : shaped;
  const double gain = dbToGain(layer.level);
  Noise noise(seed);
  Biquad filter(layer.filter.type, layer.filter.q);
  std::vector<double> phases(layer.partials.size(), 0.0);

  for (std::size_t i = first; i < mix.size(); ++i) {
    const double t = static_cast<double>(i - first) / rate;
    const double env = envelope(layer, t);
    if (t > layer.attack && env < kSilentBelow) break;
    double pitch = glideTo(layer.pitch, layer.pitchEnd, t / glide);
    if (layer.vibratoRate > 0) {
      pitch *= 1.0 + layer.vibratoDepth * std::sin(kTwoPi * layer.vibratoRate * t);
    }
    double sample = 0;
    if (layer.wave == Wave::Noise) {
      sample = noise.next();
    } else {
      double partialGain = 1.0;
      for (std::size_t p = 0; p < phases.size(); ++p) {
        const double f = pitch * layer.partials[p];
        // A partial above the audible band would only alias back down.
        if (f < rate * 0.45) sample += partialGain * oscillator(layer.wave, phases[p]);
        phases[p] += f / rate;
        phases[p] -= std::floor(phases[p]);
        partialGain *= kPartialStep;
      }
    }
    const double cutoff = glideTo(layer.filter.cutoff, layer.filter.cutoffEnd, t / shaped);
    mix[i] += gain * env * filter.process(sample, cutoff, rate);
  }
}

void applyEcho(const EchoSpec& echo, double rate, std::vector<double>& mix) {
  if (echo.delay <= 0 || echo.mix <= 0) return;
  const auto lag = static_cast<std::size_t>(std::llround(echo.delay * rate));
  if (lag == 0 || lag >= mix.size()) return;
  // A feedback line: each repeat is the dry sound plus the previous repeat.
  std::vector<double> wet(mix.size(), 0.0);
  for (std::size_t i = lag; i < mix.size(); ++i) {
    wet[i] = mix[i - lag] + echo.feedback * wet[i - lag];
  }
  for (std::size_t i = 0; i < mix.size(); ++i) mix[i] += echo.mix * wet[i];
}

}  // namespace

std::vector<float> renderEffect(const EffectSpec& spec, int sampleRate) {
  const double rate = sampleRate;
  const auto frames = static_cast<std::size_t>(std::llround(spec.length * rate));
  std::vector<double> mix(frames, 0.0);
  for (std::size_t i = 0; i < spec.layers.size(); ++i) {
    // Each layer has its own noise stream, so adding a layer leaves the others unchanged.
    renderLayer(spec.layers[i], spec.seed + static_cast<std::uint32_t>(i) * 7919u, rate, mix);
  }
  applyEcho(spec.echo, rate, mix);

  const auto fade = std::min(frames, static_cast<std::size_t>(kEndFadeSeconds * rate));
  for (std::size_t i = 0; i < fade; ++i) {
    mix[frames - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
  }

  double loudest = 0;
  for (const double s : mix) loudest = std::max(loudest, std::abs(s));
  const double scale = loudest > 0 ? dbToGain(spec.peak) / loudest : 0.0;
  std::vector<float> out(frames);
  std::transform(mix.begin(), mix.end(), out.begin(),
                 [scale](double s) { return static_cast<float>(s * scale); });
  return out;
}

}  // namespace pelverine::pack::audio

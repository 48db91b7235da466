#pragma once
// Where the game's chance comes from: one seeded generator of uniform draws,
// so that a run is repeated exactly by its seed.

#include <cstdint>
#include <random>

namespace pelverine::random {

// Draws uniformly from [0, 1), in the order fixed by its seed.
class UniformSource {
 public:
  explicit UniformSource(std::uint64_t seed) : engine_(seed) {}
  double next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

 private:
  std::mt19937_64 engine_;
};

// A seed from the system's entropy source, for a run unlike the last.
std::uint64_t freshSeed();

}  // namespace pelverine::random

#include "platform/random/uniform_source.h"

namespace pelverine::random {

std::uint64_t freshSeed() {
  std::random_device device;
  // Two 32-bit draws make the 64-bit seed.
  constexpr int kHalf = 32;
  return (static_cast<std::uint64_t>(device()) << kHalf) | device();
}

}  // namespace pelverine::random

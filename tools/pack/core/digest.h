#pragma once
// Content digests for the bake cache: a 256-bit BLAKE2b of everything that
// decides an output, written as hex.

#include <sodium.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pelverine::pack {

// Feeds bytes in; each piece is length-prefixed so ("ab","c") != ("a","bc").
class Digest {
 public:
  Digest();
  Digest& add(std::string_view bytes);
  Digest& add(std::span<const std::uint8_t> bytes);
  Digest& add(std::int64_t number);
  // The hex digest; the Digest must not be fed afterwards.
  std::string hex();

 private:
  void raw(const void* data, std::size_t size);
  crypto_generichash_state state_;
};

// Digest of one string.
std::string digestOf(std::string_view bytes);

}  // namespace pelverine::pack

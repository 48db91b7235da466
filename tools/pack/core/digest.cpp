/*
 * Every add overload ends in raw, which feeds the one running hash state, so the order of calls
 * decides the digest as much as their content.
 */
#include "pack/core/digest.h"

#include <array>
#include <stdexcept>

namespace pelverine::pack {

namespace {
constexpr std::size_t kDigestBytes = 32;
}

Digest::Digest() {
  // A negative result is the only failure; libsodium returns 1 when already started, so building
  // many digests is fine.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
  crypto_generichash_init(&state_, nullptr, 0, kDigestBytes);
}

void Digest::raw(const void* data, std::size_t size) {
  crypto_generichash_update(&state_, static_cast<const unsigned char*>(data), size);
}

Digest& Digest::add(std::string_view bytes) {
  // The cast selects the number overload, which writes the length as eight bytes.
  add(static_cast<std::int64_t>(bytes.size()));
  raw(bytes.data(), bytes.size());
  return *this;
}

Digest& Digest::add(std::span<const std::uint8_t> bytes) {
  add(static_cast<std::int64_t>(bytes.size()));
  raw(bytes.data(), bytes.size());
  return *this;
}

Digest& Digest::add(std::int64_t number) {
  std::array<unsigned char, sizeof(number)> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The lowest byte goes first on any machine: 258 is fed as 2, 1 and six zeros.
    bytes[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(number) >> (8 * i));
  }
  raw(bytes.data(), bytes.size());
  return *this;
}

std::string Digest::hex() {
  std::array<unsigned char, kDigestBytes> out{};
  crypto_generichash_final(&state_, out.data(), out.size());
  // The extra character holds the terminating zero that sodium_bin2hex writes; it is dropped
  // below, leaving 64 digits.
  std::string text(2 * kDigestBytes + 1, '\0');
  sodium_bin2hex(text.data(), text.size(), out.data(), out.size());
  text.pop_back();
  return text;
}

std::string digestOf(std::string_view bytes) { return Digest().add(bytes).hex(); }

}  // namespace pelverine::pack

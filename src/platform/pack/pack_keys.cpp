#include "platform/pack/pack_keys.h"

#include <sodium.h>

#include <span>
#include <vector>

#include "platform/text/trim.h"

namespace pelverine::pack {
namespace {

static_assert(PublicKey::kBytes == crypto_sign_PUBLICKEYBYTES);
static_assert(SecretKey::kBytes == crypto_sign_SECRETKEYBYTES);
static_assert(SecretKey::kSeedBytes == crypto_sign_SEEDBYTES);

std::string_view trim(std::string_view text) { return text::trim(text, text::kWhiteSpace); }

// Exactly N bytes of hex digits, or nothing.
template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> fromHex(std::string_view text) {
  text = trim(text);
  std::array<std::uint8_t, N> out{};
  std::size_t length = 0;
  const char* end = nullptr;
  if (text.size() != 2 * N ||
      sodium_hex2bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end) !=
          0 ||
      length != N || end != text.data() + text.size()) {
    sodium_memzero(out.data(), out.size());
    return std::nullopt;
  }
  return out;
}

// Decodes base64, padded or not, into `out`: the number of bytes, or nothing
// when `text` is no base64 or holds more than `out` takes.
std::optional<std::size_t> decodeBase64(std::string_view text, std::span<std::uint8_t> out) {
  text = trim(text);
  for (const int variant :
       {sodium_base64_VARIANT_ORIGINAL, sodium_base64_VARIANT_ORIGINAL_NO_PADDING}) {
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                          variant) == 0 &&
        end == text.data() + text.size()) {
      return length;
    }
  }
  return std::nullopt;
}

// Exactly N bytes of base64, padded or not, or nothing.
template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> fromBase64(std::string_view text) {
  std::array<std::uint8_t, N> out{};
  if (decodeBase64(text, out) == N) return out;
  sodium_memzero(out.data(), out.size());
  return std::nullopt;
}

std::string toHex(const std::uint8_t* bytes, std::size_t size) {
  std::string out(2 * size + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), bytes, size);
  out.pop_back();  // the terminating NUL
  return out;
}

}  // namespace

std::optional<PublicKey> PublicKey::fromText(std::string_view hex) {
  const auto bytes = fromHex<kBytes>(hex);
  if (!bytes) return std::nullopt;
  PublicKey key;
  key.bytes_ = *bytes;
  return key;
}

std::optional<PublicKey> PublicKey::fromSetting(std::string_view text) {
  auto bytes = fromHex<kBytes>(text);
  if (!bytes) bytes = fromBase64<kBytes>(text);
  if (!bytes) return std::nullopt;
  PublicKey key;
  key.bytes_ = *bytes;
  return key;
}

std::optional<std::size_t> base64Bytes(std::string_view text) {
  // Base64 never holds more bytes than it has digits; one byte more keeps
  // the buffer of empty text real.
  std::vector<std::uint8_t> out(text.size() + 1);
  return decodeBase64(text, out);
}

std::string PublicKey::toText() const { return toHex(bytes_.data(), bytes_.size()); }

std::optional<SecretKey> SecretKey::fromText(std::string_view hex) {
  auto seed = fromHex<kSeedBytes>(hex);
  if (!seed) return std::nullopt;
  SecretKey key = keyPairFromSeed(*seed).secretKey;
  sodium_memzero(seed->data(), seed->size());
  return key;
}

std::string SecretKey::toText() const {
  // libsodium keeps the seed as the first half of the expanded key.
  return toHex(bytes_.data(), kSeedBytes);
}

SecretKey::~SecretKey() { sodium_memzero(bytes_.data(), bytes_.size()); }

KeyPair generateKeyPair() {
  std::array<std::uint8_t, SecretKey::kSeedBytes> seed{};
  if (sodium_init() < 0) return {};  // no secure random source: an all-zero pair never verifies
  randombytes_buf(seed.data(), seed.size());
  KeyPair pair = keyPairFromSeed(seed);
  sodium_memzero(seed.data(), seed.size());
  return pair;
}

KeyPair keyPairFromSeed(const std::array<std::uint8_t, SecretKey::kSeedBytes>& seed) {
  KeyPair pair;
  if (sodium_init() < 0) return pair;
  crypto_sign_seed_keypair(pair.publicKey.bytes_.data(), pair.secretKey.bytes_.data(), seed.data());
  return pair;
}

}  // namespace pelverine::pack

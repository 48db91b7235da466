#pragma once
// Ed25519 key pairs for signing packs. Keys travel as lowercase hex text so
// that a public key fits a line of the settings file; a secret key's text is
// its 32-byte seed. Secret keys are never stored in the repository: the pack
// tool's "keygen" prints a new pair and tests generate theirs at run time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelverine::pack {

struct KeyPair;
KeyPair keyPairFromSeed(const std::array<std::uint8_t, 32>& seed);

class PublicKey {
 public:
  static constexpr std::size_t kBytes = 32;
  // 64 hex digits; surrounding whitespace is ignored. Nothing for anything else.
  static std::optional<PublicKey> fromText(std::string_view hex);
  // As the settings file gives it: 64 hex digits or base64 of the 32 bytes.
  static std::optional<PublicKey> fromSetting(std::string_view text);
  std::string toText() const;
  const std::array<std::uint8_t, kBytes>& bytes() const { return bytes_; }
  bool operator==(const PublicKey&) const = default;

 private:
  friend KeyPair keyPairFromSeed(const std::array<std::uint8_t, 32>& seed);
  std::array<std::uint8_t, kBytes> bytes_{};
};

// Holds libsodium's expanded secret key and wipes it when destroyed.
class SecretKey {
 public:
  static constexpr std::size_t kSeedBytes = 32;
  static constexpr std::size_t kBytes = 64;
  // The 64-hex-digit seed; whitespace around it is ignored.
  static std::optional<SecretKey> fromText(std::string_view hex);
  std::string toText() const;
  const std::array<std::uint8_t, kBytes>& bytes() const { return bytes_; }

  SecretKey() = default;
  SecretKey(const SecretKey&) = default;
  SecretKey& operator=(const SecretKey&) = default;
  ~SecretKey();

 private:
  friend KeyPair keyPairFromSeed(const std::array<std::uint8_t, 32>& seed);
  std::array<std::uint8_t, kBytes> bytes_{};
};

struct KeyPair {
  PublicKey publicKey;
  SecretKey secretKey;
};

// How many bytes `text` holds as base64, padded or not, with whitespace
// around it ignored; nothing when it is no base64. Lets a reader of a
// setting say why its text is no key.
std::optional<std::size_t> base64Bytes(std::string_view text);

// A fresh pair from the system's secure random source.
KeyPair generateKeyPair();
// The pair a seed determines; for tools that keep only the seed.
KeyPair keyPairFromSeed(const std::array<std::uint8_t, SecretKey::kSeedBytes>& seed);

}  // namespace pelverine::pack

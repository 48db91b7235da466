#pragma once
// Signs pack archives and checks downloaded ones before anything in them is
// parsed. A signed pack is the zip archive followed by a fixed-size trailer
// (layout in docs/pack-format.md) that repeats the pack's kind, number and
// version and carries an Ed25519 signature over
//   domain text | kind name | number | version | content length | SHA-256(content)
// where content is the zip archive, i.e. every byte before the trailer.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/pack/expected.h"
#include "platform/pack/manifest.h"
#include "platform/pack/pack_keys.h"
#include "platform/pack/pack_reader.h"

namespace pelverine::pack {

inline constexpr std::size_t kSignatureTrailerBytes = 92;

// What the signature vouches for.
struct SignedPackInfo {
  PackKind kind = PackKind::Level;
  std::uint32_t number = 0;
  std::uint32_t version = 0;
};

struct VerifiedPack {
  SignedPackInfo info;
  std::vector<std::uint8_t> archive;  // the zip archive, trailer removed
};

// Appends a signature trailer to a finished archive. Kind, number and version
// are taken from the archive's pack.json (the archive is trusted here: the
// pack tool just built it).
Expected<std::vector<std::uint8_t>> signPack(std::span<const std::uint8_t> archive,
                                             const SecretKey& secretKey);

// Checks a signed pack without parsing the archive: the trailer's signature
// must verify under `publicKey`, its kind and number must equal what the
// caller asked for, and its version must be at least `minimumVersion` (the
// version the player already has, so an older pack cannot be replayed).
// `displayName` goes into errors.
Expected<VerifiedPack> verifyPack(std::span<const std::uint8_t> bytes, const PublicKey& publicKey,
                                  PackKind expectedKind, std::uint32_t expectedNumber,
                                  std::uint32_t minimumVersion,
                                  const std::string& displayName = "pack");

// verifyPack, then opens the archive and checks that pack.json names the same
// kind, number and version as the signature.
Expected<PackReader> openSignedPack(std::span<const std::uint8_t> bytes, std::string displayName,
                                    const PublicKey& publicKey, PackKind expectedKind,
                                    std::uint32_t expectedNumber, std::uint32_t minimumVersion,
                                    const PackLimits& limits = {});

}  // namespace pelverine::pack

// Signed pack layout: the zip archive, then this trailer of
// kSignatureTrailerBytes bytes (integers little-endian):
//   0  8   magic "PVPKSIG1"
//   8  1   kind code: 0 level, 1 ui, 2 shell, 3 promo
//   9  3   zero
//   12 4   number
//   16 4   version
//   20 8   content length: the archive's size, i.e. everything before the trailer
//   28 64  Ed25519 signature of the message below
// Message: "pelverine pack signature 1", a NUL, the kind's name, a NUL, then
// number (4), version (4) and content length (8) as above and the SHA-256 of
// the content (32). The domain text keeps these signatures from being valid
// for any other use of the same key.

#include "platform/pack/pack_signature.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include <fmt/format.h>
#include <sodium.h>

namespace pelverine::pack {
namespace {

constexpr std::string_view kTrailerMagic = "PVPKSIG1";
constexpr std::string_view kDomain = "pelverine pack signature 1";
// Offsets count from the start of the trailer, not of the pack. Each field begins where the one
// before it ends, so changing one width moves every offset after it and makes packs signed earlier
// unreadable.
constexpr std::size_t kKindAt = 8;
constexpr std::size_t kReservedAt = 9;
constexpr std::size_t kReservedBytes = 3;
constexpr std::size_t kNumberAt = 12;
constexpr std::size_t kVersionAt = 16;
constexpr std::size_t kLengthAt = 20;
constexpr std::size_t kSignatureAt = 28;
// 28 + 64 = 92: the build stops if the offsets here and the trailer size in the header drift
// apart.
static_assert(kSignatureAt + crypto_sign_BYTES == kSignatureTrailerBytes);
// A kind added after Promo is reported as a damaged signature until this constant follows it.
constexpr std::uint8_t kLastKindCode = static_cast<std::uint8_t>(PackKind::Promo);

// Low byte first: 0x0102 written in 4 bytes becomes 02 01 00 00. Bits above the given width are
// dropped without an error, and `bytes` must not exceed 8, the width of `value`.
void putLittle(std::vector<std::uint8_t>& out, std::uint64_t value, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) {
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
}

// Inverse of putLittle. It does no bounds check, so the caller must know that at + bytes lies
// within `in`. Each byte is widened to 64 bits before the shift, because an 8-byte field shifts by
// up to 56.
std::uint64_t getLittle(std::span<const std::uint8_t> in, std::size_t at, std::size_t bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < bytes; ++i) value |= std::uint64_t{in[at + i]} << (8 * i);
  return value;
}

// signPack and verifyPack both build their message here, so the two sides agree byte for byte.
// Changing the order, a width or the text returned by kindName invalidates every signature already
// issued.
std::vector<std::uint8_t> signedMessage(const SignedPackInfo& info,
                                        std::span<const std::uint8_t> content) {
  std::vector<std::uint8_t> message(kDomain.begin(), kDomain.end());
  message.push_back(0);
  const std::string_view kind = kindName(info.kind);
  message.insert(message.end(), kind.begin(), kind.end());
  message.push_back(0);
  putLittle(message, info.number, 4);
  putLittle(message, info.version, 4);
  putLittle(message, content.size(), 8);
  // Hashing the content keeps the message short whatever the archive's size, while a change to any
  // archive byte still changes the message.
  std::array<std::uint8_t, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), content.data(), content.size());
  message.insert(message.end(), digest.begin(), digest.end());
  return message;
}

}  // namespace

Expected<std::vector<std::uint8_t>> signPack(std::span<const std::uint8_t> archive,
                                             const SecretKey& secretKey) {
  // sodium_init returns 1 when the library is already running, so only a negative result is a
  // failure and repeated calls do no harm.
  if (sodium_init() < 0) return PackError{"pack signer: libsodium cannot start"};
  // Opening a copy applies the reader's checks under the default limits, so an archive it refuses
  // is never signed. It also supplies the manifest that the signed fields come from.
  auto reader = PackReader::openBytes({archive.begin(), archive.end()}, "pack signer");
  if (!reader) return PackError{reader.error()};
  const PackManifest& manifest = reader.value().manifest();
  const SignedPackInfo info{manifest.kind, manifest.number, manifest.version};

  std::vector<std::uint8_t> out(archive.begin(), archive.end());
  out.reserve(archive.size() + kSignatureTrailerBytes);
  out.insert(out.end(), kTrailerMagic.begin(), kTrailerMagic.end());
  out.push_back(static_cast<std::uint8_t>(info.kind));
  out.insert(out.end(), kReservedBytes, 0);
  putLittle(out, info.number, 4);
  putLittle(out, info.version, 4);
  putLittle(out, archive.size(), 8);
  // The message covers `archive` alone, not the trailer bytes already in `out`; kind, number,
  // version and length are covered because the message repeats them.
  const std::vector<std::uint8_t> message = signedMessage(info, archive);
  std::array<std::uint8_t, crypto_sign_BYTES> signature{};
  crypto_sign_detached(signature.data(), nullptr, message.data(), message.size(),
                       secretKey.bytes().data());
  out.insert(out.end(), signature.begin(), signature.end());
  return out;
}

Expected<VerifiedPack> verifyPack(std::span<const std::uint8_t> bytes, const PublicKey& publicKey,
                                  PackKind expectedKind, std::uint32_t expectedNumber,
                                  std::uint32_t minimumVersion, const std::string& displayName) {
  const auto fail = [&displayName](std::string_view problem) {
    return PackError{fmt::format("{}: {}", displayName, problem)};
  };
  if (sodium_init() < 0) return fail("libsodium cannot start");
  // Without this check the subtraction below would wrap around for short input. Exactly 92 bytes
  // pass and leave an empty content.
  if (bytes.size() < kSignatureTrailerBytes) return fail("too short to carry a signature");
  const std::size_t contentLength = bytes.size() - kSignatureTrailerBytes;
  const auto content = bytes.first(contentLength);
  const auto trailer = bytes.subspan(contentLength);
  if (!std::equal(kTrailerMagic.begin(), kTrailerMagic.end(), trailer.begin())) {
    return fail("has no signature");
  }
  const std::uint8_t kindCode = trailer[kKindAt];
  const bool reservedZero =
      std::all_of(trailer.begin() + kReservedAt, trailer.begin() + kReservedAt + kReservedBytes,
                  [](std::uint8_t b) { return b == 0; });
  // The reserved bytes are not part of the signed message, so a change to them is caught only
  // here. The kind code must be in range before it is cast to PackKind and named. For a pack of
  // 1092 bytes the stored length has to be 1000.
  if (kindCode > kLastKindCode || !reservedZero ||
      getLittle(trailer, kLengthAt, 8) != contentLength) {
    return fail("has a damaged signature");
  }
  const SignedPackInfo info{static_cast<PackKind>(kindCode),
                            static_cast<std::uint32_t>(getLittle(trailer, kNumberAt, 4)),
                            static_cast<std::uint32_t>(getLittle(trailer, kVersionAt, 4))};
  const std::vector<std::uint8_t> message = signedMessage(info, content);
  if (crypto_sign_verify_detached(trailer.data() + kSignatureAt, message.data(), message.size(),
                                  publicKey.bytes().data()) != 0) {
    return fail("signature does not verify");
  }
  // Compared only once the signature holds, so the error quotes values that were really signed. A
  // validly signed pack of another kind or number is still refused.
  if (info.kind != expectedKind || info.number != expectedNumber) {
    return fail(fmt::format("is signed as {} {}, expected {} {}", kindName(info.kind), info.number,
                            kindName(expectedKind), expectedNumber));
  }
  // An equal version passes: with a minimum of 5, version 5 is accepted and 4 is refused.
  if (info.version < minimumVersion) {
    return fail(
        fmt::format("is version {}, older than the required {}", info.version, minimumVersion));
  }
  // The content is copied because `bytes` is only a view of the caller's memory.
  return VerifiedPack{info, std::vector<std::uint8_t>(content.begin(), content.end())};
}

Expected<PackReader> openSignedPack(std::span<const std::uint8_t> bytes, std::string displayName,
                                    const PublicKey& publicKey, PackKind expectedKind,
                                    std::uint32_t expectedNumber, std::uint32_t minimumVersion,
                                    const PackLimits& limits) {
  // Verification comes first, so the zip and JSON parsers never run on bytes whose signature
  // fails.
  auto verified =
      verifyPack(bytes, publicKey, expectedKind, expectedNumber, minimumVersion, displayName);
  if (!verified) return PackError{verified.error()};
  const SignedPackInfo info = verified.value().info;
  // The archive is moved out, but displayName is copied because the mismatch error below still
  // needs it.
  auto reader = PackReader::openBytes(std::move(verified.value().archive), displayName, limits);
  if (!reader) return reader;
  const PackManifest& manifest = reader.value().manifest();
  // The signature covers pack.json as plain bytes without comparing its fields, so an archive
  // signed under different values would get this far.
  if (manifest.kind != info.kind || manifest.number != info.number ||
      manifest.version != info.version) {
    return PackError{fmt::format("{}: {} names {} {} version {}, the signature {} {} version {}",
                                 displayName, kManifestName, kindName(manifest.kind),
                                 manifest.number, manifest.version, kindName(info.kind),
                                 info.number, info.version)};
  }
  return reader;
}

}  // namespace pelverine::pack

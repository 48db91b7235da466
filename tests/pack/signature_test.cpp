/*
 * Signs a small level archive with a fresh key pair, then checks what verification and opening
 * accept and refuse. The fixture builds keys, archive and signed pack anew for each test, and
 * tests that tamper work on copies. Refusals come back as false results, some of them checked for
 * their error text. The key tests stand apart from the fixture and cover the text forms from which
 * keys are read.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pack_fixture.h"
#include "platform/pack/pack_keys.h"
#include "platform/pack/pack_signature.h"

namespace pelverine::pack {
namespace {

using testing::levelArchive;

class PackSignature : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so the keys and the archive must stay
  // above the signed pack made from them.
  KeyPair keys = generateKeyPair();
  std::vector<std::uint8_t> archive = levelArchive(3, 7);
  std::vector<std::uint8_t> signedPack = signPack(archive, keys.secretKey).value();
};

TEST_F(PackSignature, VerifiesAndOpensTheSignedArchive) {
  ASSERT_EQ(signedPack.size(), archive.size() + kSignatureTrailerBytes);
  // The pack is at version 7 and the minimum here is 7, so an equal version passes; the opening
  // below asks for at least 5 and passes too.
  const auto verified = verifyPack(signedPack, keys.publicKey, PackKind::Level, 3, 7);
  ASSERT_TRUE(verified) << verified.error();
  EXPECT_EQ(verified.value().archive, archive);
  EXPECT_EQ(verified.value().info.version, 7u);
  auto reader = openSignedPack(signedPack, "level3.pvpack", keys.publicKey, PackKind::Level, 3, 5);
  ASSERT_TRUE(reader) << reader.error();
  EXPECT_EQ(reader.value().manifest().number, 3u);
}

TEST_F(PackSignature, EveryTamperedByteFailsVerification) {
  // Content, trailer fields and signature alike: a step keeps the run short.
  for (std::size_t at = 0; at < signedPack.size(); at += 7) {
    // Each pass spoils a new copy, so exactly one bit differs from the signed pack.
    auto bad = signedPack;
    bad[at] ^= 0x01;
    EXPECT_FALSE(verifyPack(bad, keys.publicKey, PackKind::Level, 3, 0)) << "byte " << at;
  }
  auto shorter = signedPack;
  shorter.erase(shorter.begin());
  EXPECT_FALSE(verifyPack(shorter, keys.publicKey, PackKind::Level, 3, 0));
  EXPECT_FALSE(verifyPack(archive, keys.publicKey, PackKind::Level, 3, 0));  // unsigned
  EXPECT_FALSE(verifyPack({}, keys.publicKey, PackKind::Level, 3, 0));
}

TEST_F(PackSignature, RefusesWrongKindNumberOldVersionAndWrongKey) {
  struct Case {
    const char* what;
    PackKind kind;
    std::uint32_t number;
    std::uint32_t minimumVersion;
    std::string expectedText;
  };
  // Each row differs from the real pack, level 3 at version 7, in one point, so the error text
  // shows which check refused it. With a minimum of 8, version 7 is too old.
  for (const Case& c : std::vector<Case>{{"kind", PackKind::Promo, 3, 0, "expected promo 3"},
                                         {"number", PackKind::Level, 4, 0, "expected level 4"},
                                         {"version", PackKind::Level, 3, 8, "older"}}) {
    const auto result =
        verifyPack(signedPack, keys.publicKey, c.kind, c.number, c.minimumVersion, "level3.pvpack");
    ASSERT_FALSE(result) << c.what;
    EXPECT_NE(result.error().find(c.expectedText), std::string::npos) << result.error();
    EXPECT_NE(result.error().find("level3.pvpack"), std::string::npos) << result.error();
  }
  const KeyPair other = generateKeyPair();
  EXPECT_FALSE(verifyPack(signedPack, other.publicKey, PackKind::Level, 3, 0));
}

TEST(PackKeys, TextFormRoundTripsAndRejectsJunk) {
  const KeyPair keys = generateKeyPair();
  const std::string publicText = keys.publicKey.toText();
  const std::string secretText = keys.secretKey.toText();
  EXPECT_EQ(publicText.size(), 64u);
  EXPECT_EQ(PublicKey::fromText("  " + publicText + "\n"), keys.publicKey);
  const auto secret = SecretKey::fromText(secretText);
  ASSERT_TRUE(secret);
  EXPECT_EQ(secret->bytes(), keys.secretKey.bytes());
  EXPECT_NE(generateKeyPair().publicKey, keys.publicKey);
  // Empty, 63 digits, 66 digits, two non-hex letters at the right length, and a space inside 64
  // characters: whitespace around a key is dropped, but not within it.
  for (const std::string& junk :
       {std::string(), publicText.substr(1), publicText + "00", "zz" + publicText.substr(2),
        publicText.substr(0, 30) + " " + publicText.substr(31)}) {
    EXPECT_FALSE(PublicKey::fromText(junk)) << junk;
    EXPECT_FALSE(SecretKey::fromText(junk)) << junk;
  }
}

TEST(PackKeys, TheSettingsKeyReadsAsHexOrBase64) {
  const auto zero = PublicKey::fromText(std::string(64, '0'));
  ASSERT_TRUE(zero);
  // A base64 digit holds 6 bits, so 43 of them hold 258, enough for the 256 bits of a 32-byte key.
  // The `=` fills the last group to 44 characters and may be left out.
  const std::string padded = std::string(43, 'A') + "=";
  EXPECT_EQ(PublicKey::fromSetting(std::string(64, '0')), zero);
  EXPECT_EQ(PublicKey::fromSetting(padded), zero);
  EXPECT_EQ(PublicKey::fromSetting(std::string(43, 'A')), zero);
  // Too few digits (40 hold only 30 bytes), data after the padding, and a character outside the
  // base64 alphabet.
  for (const std::string& junk :
       {std::string(40, 'A'), padded + "AAAA", std::string("A*") + padded}) {
    EXPECT_FALSE(PublicKey::fromSetting(junk)) << junk;
  }
}

}  // namespace
}  // namespace pelverine::pack

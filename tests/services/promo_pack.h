#pragma once
// Test support for the promotion modules: a promo pack made and signed in
// the test, with its offers in the manifest's promotion section and the one
// picture they all point at.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/pack/pack_keys.h"
#include "platform/pack/pack_signature.h"
#include "platform/pack/pack_writer.h"

namespace pelverine::services::promotion::testing {

// The signed pack's bytes, as a server's answer or a file holds them.
inline std::string signedPromoPack(const pack::SecretKey& key, std::uint32_t number, int version,
                                   const nlohmann::json& section,
                                   const std::string& picture = "sprites/card.png",
                                   const std::string& pictureBytes = "\x89PNG picture") {
  pack::PackWriter writer;
  EXPECT_TRUE(writer.setManifest({{"format", 1},
                                  {"kind", "promo"},
                                  {"number", number},
                                  {"version", version},
                                  {"promotion", section}}));
  EXPECT_TRUE(writer.add(picture, pictureBytes));
  auto archive = writer.finish();
  EXPECT_TRUE(archive);
  auto signedPack = pack::signPack(archive.value(), key);
  EXPECT_TRUE(signedPack);
  return {signedPack.value().begin(), signedPack.value().end()};
}

}  // namespace pelverine::services::promotion::testing

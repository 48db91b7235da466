#pragma once
// Small packs built in memory for the pack tests.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/pack/pack_writer.h"

namespace pelverine::pack::testing {

inline nlohmann::json levelManifest(std::uint32_t number, std::uint32_t version) {
  return {{"format", 1},
          {"kind", "level"},
          {"number", number},
          {"version", version},
          {"scenes", nlohmann::json::array({"hall", "attic"})}};
}

// A level pack with a stored sprite, a deflated data file and the manifest.
inline std::vector<std::uint8_t> levelArchive(std::uint32_t number = 3, std::uint32_t version = 7) {
  PackWriter writer;
  EXPECT_TRUE(writer.setManifest(levelManifest(number, version)));
  EXPECT_TRUE(writer.add("sprites/door.webp", std::vector<std::uint8_t>(300, 0x5a)));
  EXPECT_TRUE(writer.add("data/clues.txt", std::string(2000, 'c')));
  auto archive = writer.finish();
  EXPECT_TRUE(archive) << archive.error();
  return archive ? archive.value() : std::vector<std::uint8_t>{};
}

}  // namespace pelverine::pack::testing

#pragma once
// Test support for level downloads: the level server over the loopback file
// server, serving packs made and signed in the test, with the scratch folder
// as its data directory.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/downloads/level_server.h"
#include "http/file_server_fixture.h"
#include "platform/content/stored_packs.h"
#include "platform/pack/pack_keys.h"
#include "platform/pack/pack_signature.h"
#include "platform/pack/pack_writer.h"

namespace pelverine::host::downloads::testing {

// A signed level pack with nothing but its manifest and one data file.
inline std::vector<std::uint8_t> signedLevelPack(int level, int version,
                                                 const pack::SecretKey& key) {
  pack::PackWriter writer;
  EXPECT_TRUE(writer.setManifest(
      {{"format", 1}, {"kind", "level"}, {"number", level}, {"version", version}}));
  EXPECT_TRUE(writer.add("data/note.txt", "level " + std::to_string(level)));
  auto archive = writer.finish();
  EXPECT_TRUE(archive);
  auto signedPack = pack::signPack(archive.value(), key);
  EXPECT_TRUE(signedPack);
  return signedPack.value();
}

inline std::string asText(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

class DownloadFixture : public http::testing::FileServerFixture {
 protected:
  DownloadFixture() : FileServerFixture("dl-test") {
    stored = std::make_unique<content::StoredPacks>(dir);
  }

  std::string primaryBase() const { return loopback->url("/main/"); }
  std::string fallbackBase() const { return loopback->url("/spare/"); }
  ServerConfig config() const {
    ServerConfig config;
    config.primary = primaryBase();
    config.fallback = fallbackBase();
    config.publicKey = keys.publicKey;
    return config;
  }
  LevelServer& levelServer() {
    if (!levelServer_) {
      levelServer_ = std::make_unique<LevelServer>(config(), http, *stored, scheduler);
    }
    return *levelServer_;
  }

  std::string storedText(int level) const {
    auto bytes = stored->read(level, kMaxLevelPackBytes);
    return bytes ? asText(*bytes) : std::string();
  }

  std::unique_ptr<content::StoredPacks> stored;

 private:
  std::unique_ptr<LevelServer> levelServer_;
};

}  // namespace pelverine::host::downloads::testing

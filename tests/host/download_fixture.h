#pragma once
// Test support for level downloads: a level server on loopback serving
// packs made and signed in the test with a key made on the spot, a data
// directory of its own, and a pump that moves requests and timers on.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/downloads/level_server.h"
#include "http/loopback_server.h"
#include "platform/content/stored_packs.h"
#include "platform/pack/pack_keys.h"
#include "platform/pack/pack_signature.h"
#include "platform/pack/pack_writer.h"
#include "platform/time/clock.h"
#include "platform/time/scheduler.h"

namespace pelverine::host::downloads::testing {

inline constexpr std::chrono::milliseconds kPumpDeadline{10'000};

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

class DownloadFixture : public ::testing::Test {
 protected:
  DownloadFixture() : keys(pack::generateKeyPair()), scheduler(clock) {
    std::string pattern = (std::filesystem::temp_directory_path() / "dl-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
    dir = pattern;
    auto serve = [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex);
      requests.push_back(request.path);
      const auto found = files.find(request.path);
      if (found == files.end()) {
        response.status = 404;
        return;
      }
      response.status = found->second.status;
      response.set_content(found->second.body, "application/octet-stream");
    };
    server.Get(".*", serve);
    loopback = std::make_unique<http::testing::LoopbackServer>(server);
    stored = std::make_unique<content::StoredPacks>(dir);
  }
  ~DownloadFixture() override {
    loopback.reset();
    std::filesystem::remove_all(dir);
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

  // Serves `body` at `path` ("/main/Game11.pvpack", ...).
  void serve(const std::string& path, std::string body, int status = 200) {
    std::lock_guard lock(mutex);
    files[path] = {status, std::move(body)};
  }
  std::vector<std::string> served() {
    std::lock_guard lock(mutex);
    return requests;
  }

  // Moves requests and timers on until `done` holds; false at the deadline.
  bool pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kPumpDeadline;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      pumpOnce();
    }
    return true;
  }
  // Pumps for a while whatever happens, for events that should not come.
  void pumpFor(std::chrono::milliseconds span) {
    const auto deadline = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < deadline) pumpOnce();
  }
  void pumpOnce() {
    http.poll();
    clock.advance(1);
    scheduler.runDue(clock.nowMs());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  std::string storedText(int level) const {
    auto bytes = stored->read(level, kMaxLevelPackBytes);
    return bytes ? asText(*bytes) : std::string();
  }

  pack::KeyPair keys;
  std::filesystem::path dir;
  httplib::Server server;
  std::unique_ptr<http::testing::LoopbackServer> loopback;
  http::HttpClient http;
  time::ManualClock clock;
  time::Scheduler scheduler;
  std::unique_ptr<content::StoredPacks> stored;

 private:
  struct File {
    int status = 200;
    std::string body;
  };
  std::mutex mutex;
  std::map<std::string, File> files;
  std::vector<std::string> requests;
  std::unique_ptr<LevelServer> levelServer_;
};

}  // namespace pelverine::host::downloads::testing

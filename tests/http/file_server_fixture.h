#pragma once
// Test support for downloads: a server on loopback that answers each GET
// with the body a test serves at its path (404 for any other path) and
// keeps what was asked, a scratch folder removed with its contents, a key
// pair made on the spot to sign packs with, and a pump that moves requests
// and timers on.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "http/loopback_server.h"
#include "platform/http/http_client.h"
#include "platform/pack/pack_keys.h"
#include "platform/time/clock.h"
#include "platform/time/scheduler.h"

namespace pelverine::http::testing {

inline constexpr std::chrono::milliseconds kPumpDeadline{10'000};

class FileServerFixture : public ::testing::Test {
 protected:
  // `scratchName` begins the scratch folder's name.
  explicit FileServerFixture(const std::string& scratchName)
      : keys(pack::generateKeyPair()), scheduler(clock) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (scratchName + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
    dir = pattern;
    server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      paths_.push_back(request.path);
      targets_.push_back(request.target);
      const auto found = files_.find(request.path);
      if (found == files_.end()) {
        response.status = 404;
        return;
      }
      response.status = found->second.status;
      response.set_content(found->second.body, "application/octet-stream");
    });
    loopback = std::make_unique<LoopbackServer>(server);
  }
  ~FileServerFixture() override {
    loopback.reset();
    std::filesystem::remove_all(dir);
  }

  // Serves `body` at `path` ("/main/Game11.pvpack", ...).
  void serve(const std::string& path, std::string body, int status = 200) {
    std::lock_guard lock(mutex_);
    files_[path] = {status, std::move(body)};
  }
  // Serves nothing from now on: every path answers 404.
  void serveNothing() {
    std::lock_guard lock(mutex_);
    files_.clear();
  }
  // The paths asked, in order; and the same with their queries.
  std::vector<std::string> served() {
    std::lock_guard lock(mutex_);
    return paths_;
  }
  std::vector<std::string> asked() {
    std::lock_guard lock(mutex_);
    return targets_;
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
  // Pumps for a while whatever happens, for events that should not come and
  // for failures that give no sign.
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

  pack::KeyPair keys;
  std::filesystem::path dir;
  httplib::Server server;
  std::unique_ptr<LoopbackServer> loopback;
  HttpClient http;
  time::ManualClock clock;
  time::Scheduler scheduler;

 private:
  struct File {
    int status = 200;
    std::string body;
  };
  std::mutex mutex_;
  std::map<std::string, File> files_;
  std::vector<std::string> paths_;
  std::vector<std::string> targets_;
};

}  // namespace pelverine::http::testing

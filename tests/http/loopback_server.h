#pragma once
// Test support: a server on a loopback address running in its own thread, and
// a bounded poll loop that keeps the client on the test's thread.

#include <httplib.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/http/http_client.h"

namespace pelverine::http {

// Lets failure messages name the error instead of printing its bytes.
inline void PrintTo(Error error, std::ostream* out) { *out << toString(error); }

}  // namespace pelverine::http

namespace pelverine::http::testing {

inline constexpr std::chrono::milliseconds kPollDeadline{10'000};
inline constexpr std::chrono::milliseconds kPollPause{1};

// Serves `server`'s routes on `host` at a free port until destroyed.
class LoopbackServer {
 public:
  explicit LoopbackServer(httplib::Server& server, std::string host = "127.0.0.1")
      : server_{server}, host_{std::move(host)}, port_{bindPort(server_, host_)} {
    if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port on " + host_);
    thread_ = std::thread{[this] { server_.listen_after_bind(); }};
    const auto deadline = std::chrono::steady_clock::now() + kPollDeadline;
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(kPollPause);
    }
  }

  ~LoopbackServer() {
    server_.stop();
    thread_.join();
  }

  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& scheme, const std::string& path) const {
    return scheme + "://" + host_ + ":" + std::to_string(port_) + path;
  }
  std::string url(const std::string& path) const { return url("http", path); }

 private:
  // Keeps connections short and binds any free port of `host`.
  static int bindPort(httplib::Server& server, const std::string& host) {
    server.set_keep_alive_timeout(1);
    return server.bind_to_any_port(host);
  }

  httplib::Server& server_;
  std::string host_;
  int port_ = 0;
  std::thread thread_;
};

// Polls until `done` holds or the deadline passes; returns whether it held.
inline bool pollUntil(HttpClient& client, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = kPollDeadline) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    client.poll();
    std::this_thread::sleep_for(kPollPause);
  }
  return true;
}

// Polls for `span` whatever happens, to give stray callbacks a chance to show.
inline void pollFor(HttpClient& client, std::chrono::milliseconds span) {
  const auto deadline = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < deadline) {
    client.poll();
    std::this_thread::sleep_for(kPollPause);
  }
}

}  // namespace pelverine::http::testing

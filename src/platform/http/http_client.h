#pragma once
// Non-blocking HTTP for a game that runs everything on one thread. Requests
// proceed inside poll(), which the main loop calls while active() is true;
// every callback runs from poll(), never from the call that started it.
//
// In the main loop, wait for input no longer than the client asks, and only
// while it is busy, so an idle game sleeps:
//   int wait = frameWaitMs;
//   if (http.active()) wait = std::min(wait, http.pollIntervalMs());
//   waitForEvents(wait); handleInput(); http.poll(); draw();

#include <cstdint>
#include <memory>
#include <string>

#include "platform/http/http_types.h"

namespace pelverine::http {

class ClientCore;

// Owns one started request. Dropping it or calling cancel() aborts the
// transfer, and no callback of that request runs afterwards.
class [[nodiscard]] RequestHandle {
 public:
  RequestHandle() = default;
  ~RequestHandle();
  RequestHandle(RequestHandle&& other) noexcept;
  RequestHandle& operator=(RequestHandle&& other) noexcept;
  RequestHandle(const RequestHandle&) = delete;
  RequestHandle& operator=(const RequestHandle&) = delete;

  // Aborts the transfer if it is still running or waiting to deliver.
  void cancel();
  // Lets the request run to completion (callbacks included) without this handle.
  void detach();
  // True until the request completed, was cancelled or was detached.
  bool pending() const;

 private:
  friend class HttpClient;
  RequestHandle(std::weak_ptr<ClientCore> core, std::uint64_t id);

  std::weak_ptr<ClientCore> core_;
  std::uint64_t id_ = 0;
};

// The process's HTTP client, created once by the host. Handles may outlive it;
// they then do nothing.
class HttpClient {
 public:
  // Returned by pollIntervalMs() when nothing runs and the loop may sleep.
  static constexpr int kIdle = -1;
  // Curl cannot tell the loop when a socket turns readable, so while transfers
  // run pollIntervalMs() never suggests waiting longer than this.
  static constexpr int kMaxBusyIntervalMs = 10;

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  RequestHandle get(const std::string& url, const RequestOptions& options, Callbacks callbacks);
  // Sends `fields` URL-encoded as an application/x-www-form-urlencoded body.
  RequestHandle postForm(const std::string& url, const FormFields& fields,
                         const RequestOptions& options, Callbacks callbacks);

  // Moves transfers forward without blocking and delivers their callbacks.
  void poll();
  // True while a request runs or waits for poll() to deliver its outcome.
  bool active() const;
  // How soon poll() should run again: 0 when outcomes wait, a short interval
  // while transfers run, kIdle when there is nothing to do.
  int pollIntervalMs() const;

 private:
  std::shared_ptr<ClientCore> core_;
};

}  // namespace pelverine::http

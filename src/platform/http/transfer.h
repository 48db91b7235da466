#pragma once
// One request's curl easy handle and the state its curl callbacks fill in.
// Curl callbacks only record; the client delivers events to the caller from
// its poll, where starting or cancelling requests is safe.

#include <curl/curl.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/http/http_types.h"

namespace pelverine::http {

class Transfer {
 public:
  // A request that will not reach curl: it only waits to deliver `outcome`.
  Transfer(std::uint64_t id, std::string logLine, Callbacks callbacks, Response outcome);
  // A request ready to be added to a multi handle. `form` is null for GET.
  // When curl rejects a setting, the transfer instead waits to deliver the error.
  Transfer(std::uint64_t id, std::string logLine, Callbacks callbacks, const std::string& url,
           const RequestOptions& options, const FormFields* form);
  ~Transfer();

  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  std::uint64_t id() const { return id_; }
  const std::string& logLine() const { return logLine_; }
  Callbacks& callbacks() { return callbacks_; }

  // Null once the transfer only waits to deliver its outcome.
  CURL* easy() const { return outcome_ ? nullptr : easy_; }
  bool inMulti() const { return inMulti_; }
  void setInMulti(bool inMulti) { inMulti_ = inMulti; }

  // Turns curl's final result into the response the caller will receive.
  void finish(CURLcode result);
  // The outcome waiting for delivery, once the transfer has ended.
  const std::optional<Response>& outcome() const { return outcome_; }

  // True when bytes or the declared total changed since the last call; fills both.
  bool takeProgress(std::int64_t& received, std::int64_t& total);

 private:
  static size_t onWrite(char* data, size_t size, size_t count, void* self);
  static int onBeforeRequest(void* self, char* primaryIp, char* localIp, int primaryPort,
                             int localPort);
  std::optional<std::string> configure(const std::string& url, const RequestOptions& options,
                                       const FormFields* form);
  std::string formBody(const FormFields& form) const;

  std::uint64_t id_;
  std::string logLine_;
  Callbacks callbacks_;
  CURL* easy_ = nullptr;
  curl_slist* headers_ = nullptr;
  bool inMulti_ = false;

  std::int64_t maxBodyBytes_ = kDefaultMaxBodyBytes;
  std::string body_;
  bool bodyTooLarge_ = false;
  std::optional<std::string> refusedTarget_;  // why a redirect target was stopped
  std::int64_t reportedReceived_ = 0;
  std::int64_t reportedTotal_ = 0;
  char errorText_[CURL_ERROR_SIZE] = {};
  std::optional<Response> outcome_;
};

}  // namespace pelverine::http

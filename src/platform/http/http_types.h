#pragma once
// The values a caller hands to and receives from the HTTP client.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelverine::http {

// Why a request produced no usable HTTP answer. A response that did arrive,
// whatever its status (404 included), carries `none`.
enum class Error {
  none,
  network,      // could not resolve, connect, send or receive
  timeout,      // connect or overall time limit reached
  tooLarge,     // declared or received body exceeded the request's cap
  tlsRejected,  // certificate or host name did not verify, or handshake failed
  refused,      // URL or redirect target not allowed by the client's policy
};

std::string_view toString(Error error);

inline constexpr std::int64_t kHttpNotFound = 404;

struct Response {
  std::int64_t status = 0;  // HTTP code of the final response, 0 if none arrived
  std::string body;         // raw bytes of the final response
  Error error = Error::none;
  std::string message;  // readable account of the outcome, never holds form fields

  bool ok() const { return error == Error::none && status >= 200 && status < 300; }
  bool notFound() const { return error == Error::none && status == kHttpNotFound; }
};

inline constexpr std::int64_t kDefaultMaxBodyBytes = std::int64_t{4} * 1024 * 1024;
inline constexpr std::chrono::milliseconds kDefaultConnectTimeout{10'000};
inline constexpr std::chrono::milliseconds kDefaultTotalTimeout{60'000};
inline constexpr int kDefaultMaxRedirects = 3;

// Sizes and times of zero or less, and negative redirect counts, fall back to
// the defaults: curl would read some of them as "no limit".
struct RequestOptions {
  // The transfer aborts with tooLarge once the declared or received body is bigger.
  std::int64_t maxBodyBytes = kDefaultMaxBodyBytes;
  std::chrono::milliseconds connectTimeout = kDefaultConnectTimeout;
  std::chrono::milliseconds totalTimeout = kDefaultTotalTimeout;
  int maxRedirects = kDefaultMaxRedirects;
  // Extra request headers as name/value pairs; values are never logged.
  std::vector<std::pair<std::string, std::string>> headers;
};

// Ordered key/value pairs of a form; encoding happens inside the client.
using FormFields = std::vector<std::pair<std::string, std::string>>;

struct Callbacks {
  // Bytes of the body received so far and the declared total, or 0 when unknown.
  std::function<void(std::int64_t received, std::int64_t total)> onProgress;
  // Runs once per request unless it was cancelled first.
  std::function<void(const Response&)> onComplete;
};

}  // namespace pelverine::http

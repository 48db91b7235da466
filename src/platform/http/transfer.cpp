/*
 * Carries one request from its options to a Response. The constructor sets up the easy handle;
 * while the client drives the multi, curl calls back to check the target before each send and to
 * collect the body. Those callbacks only leave bytes, a flag or a reason in the Transfer, and
 * finish() later combines them with curl's result code to choose the error. Setting the outcome
 * marks the end: easy() then returns null, so the client must take the handle out of the multi
 * before it calls finish().
 */
#include "platform/http/transfer.h"

#include <fmt/format.h>

#include <array>
#include <string_view>
#include <utility>

#include "platform/http/url_policy.h"

namespace pelverine::http {
namespace {

constexpr const char* kUserAgent = "Pelverine";
constexpr const char* kLoopbackProtocols = "http,https";
constexpr const char* kSecureProtocols = "https";
constexpr const char* kNeverProxied = "localhost,127.0.0.1,::1";
// Verify peer certificate and that it names the host; curl's meaning of 2.
constexpr long kVerifyHostName = 2;

// Curl codes that mean the TLS peer was not accepted.
constexpr std::array kTlsFailures{
    CURLE_PEER_FAILED_VERIFICATION, CURLE_SSL_CONNECT_ERROR,
    CURLE_SSL_CERTPROBLEM,          CURLE_SSL_CIPHER,
    CURLE_SSL_CACERT_BADFILE,       CURLE_SSL_ISSUER_ERROR,
    CURLE_SSL_PINNEDPUBKEYNOTMATCH, CURLE_SSL_INVALIDCERTSTATUS,
};

// Codes missing from the table are not lost: finish() reports those it does not recognise as
// network errors.
bool isTlsFailure(CURLcode code) {
  for (const CURLcode failure : kTlsFailures) {
    if (failure == code) return true;
  }
  return false;
}

bool isLoopbackAddress(std::string_view ip) { return ip.starts_with("127.") || ip == "::1"; }

// A line break inside a header would end it early and let the rest go out as a header of its own.
bool hasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != text.npos; }

}  // namespace

// No easy handle is created here, so the client never adds this transfer to the multi and
// takeProgress() returns false.
Transfer::Transfer(std::uint64_t id, std::string logLine, Callbacks callbacks, Response outcome)
    : id_{id},
      logLine_{std::move(logLine)},
      callbacks_{std::move(callbacks)},
      outcome_{std::move(outcome)} {}

Transfer::Transfer(std::uint64_t id, std::string logLine, Callbacks callbacks,
                   const std::string& url, const RequestOptions& options, const FormFields* form)
    : id_{id},
      logLine_{std::move(logLine)},
      callbacks_{std::move(callbacks)},
      maxBodyBytes_{options.maxBodyBytes > 0 ? options.maxBodyBytes : kDefaultMaxBodyBytes} {
  easy_ = curl_easy_init();
  const std::optional<std::string> problem =
      easy_ ? configure(url, options, form) : std::optional<std::string>{"curl_easy_init failed"};
  // The easy handle may exist at this point, but with an outcome set easy() hides it and it is
  // never started. The destructor still frees it.
  if (problem) {
    Response failed;
    failed.error = Error::refused;
    failed.message = *problem;
    outcome_ = std::move(failed);
  }
}

Transfer::~Transfer() {
  // The header list is freed after the handle because curl keeps a pointer to the list and does
  // not copy it.
  if (easy_) curl_easy_cleanup(easy_);
  curl_slist_free_all(headers_);
}

std::optional<std::string> Transfer::configure(const std::string& url,
                                               const RequestOptions& options,
                                               const FormFields* form) {
  // The first failure sticks: later settings are skipped and its code is the one reported at the
  // end.
  CURLcode result = CURLE_OK;
  auto set = [&](CURLoption option, auto value) {
    if (result == CURLE_OK) result = curl_easy_setopt(easy_, option, value);
  };

  // The caller has already checked the URL; a loopback origin may also use plain
  // HTTP, and onBeforeRequest keeps its redirects on loopback.
  const bool loopbackOrigin = isPlainHttp(url);
  // An HTTPS origin can therefore not be redirected to plain HTTP, not even on loopback. Curl
  // stops such a redirect itself, and finish() reports it as refused.
  const char* protocols = loopbackOrigin ? kLoopbackProtocols : kSecureProtocols;

  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_PROTOCOLS_STR, protocols);
  set(CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  set(CURLOPT_FOLLOWLOCATION, 1L);
  // Curl reads -1 as "follow without end".
  const int redirects = options.maxRedirects >= 0 ? options.maxRedirects : kDefaultMaxRedirects;
  set(CURLOPT_MAXREDIRS, static_cast<long>(redirects));
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, kVerifyHostName);
  // Curl reads 0 as "wait forever", so a missing or nonsensical limit gets the default.
  auto limit = [](std::chrono::milliseconds wanted, std::chrono::milliseconds fallback) {
    // Both limits are in milliseconds: a total of 0 or -5 becomes 60000, while 250 stays 250.
    return static_cast<long>((wanted.count() > 0 ? wanted : fallback).count());
  };
  set(CURLOPT_CONNECTTIMEOUT_MS, limit(options.connectTimeout, kDefaultConnectTimeout));
  set(CURLOPT_TIMEOUT_MS, limit(options.totalTimeout, kDefaultTotalTimeout));
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes_));
  set(CURLOPT_NOSIGNAL, 1L);
  // A proxy from the environment may serve the world, never this machine.
  set(CURLOPT_NOPROXY, kNeverProxied);
  set(CURLOPT_USERAGENT, kUserAgent);
  set(CURLOPT_ERRORBUFFER, errorText_);
  set(CURLOPT_PRIVATE, static_cast<void*>(this));
  set(CURLOPT_WRITEFUNCTION, &Transfer::onWrite);
  set(CURLOPT_WRITEDATA, static_cast<void*>(this));
  set(CURLOPT_PREREQFUNCTION, &Transfer::onBeforeRequest);
  set(CURLOPT_PREREQDATA, static_cast<void*>(this));

  for (const auto& [name, value] : options.headers) {
    // The message names the header but leaves out its value, which may be confidential. Headers
    // appended before this return are freed by the destructor.
    if (hasLineBreak(name) || hasLineBreak(value)) return "header '" + name + "' has a line break";
    headers_ = curl_slist_append(headers_, fmt::format("{}: {}", name, value).c_str());
  }
  if (headers_) set(CURLOPT_HTTPHEADER, headers_);

  if (form) {
    // The body is a local string, so curl has to copy it. The size is set first because curl uses
    // it to decide how many bytes to copy. Setting the fields also turns the request into a POST,
    // even for an empty form.
    const std::string body = formBody(*form);
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    set(CURLOPT_COPYPOSTFIELDS, body.c_str());
  }

  if (result != CURLE_OK)
    return fmt::format("curl setting rejected: {}", curl_easy_strerror(result));
  return std::nullopt;
}

// Joins the pairs in the order given: ("a b", "1&2") and ("c", "") give "a%20b=1%262&c=".
std::string Transfer::formBody(const FormFields& form) const {
  auto escape = [this](const std::string& text) {
    char* escaped = curl_easy_escape(easy_, text.data(), static_cast<int>(text.size()));
    std::string out = escaped ? escaped : "";
    curl_free(escaped);
    return out;
  };
  std::string body;
  for (const auto& [key, value] : form) {
    // After one pair the body holds at least its "=", so this test works even when the first key
    // is empty.
    if (!body.empty()) body += '&';
    body += escape(key);
    body += '=';
    body += escape(value);
  }
  return body;
}

size_t Transfer::onWrite(char* data, size_t size, size_t count, void* self) {
  auto& transfer = *static_cast<Transfer*>(self);
  const size_t bytes = size * count;
  // Checked before appending, so body_ never grows past the limit. With a limit of 10 and 8 bytes
  // held, 2 more are accepted and 3 abort. This covers bodies whose length was not declared up
  // front.
  if (static_cast<std::int64_t>(transfer.body_.size() + bytes) > transfer.maxBodyBytes_) {
    // Curl reports the abort as a plain write error; the flag lets finish() tell it from a network
    // failure.
    transfer.bodyTooLarge_ = true;
    return 0;  // anything but `bytes` makes curl abort the transfer
  }
  transfer.body_.append(data, bytes);
  return bytes;
}

// Runs before each request is sent, redirects included, once the connection
// stands: plain HTTP must still be going to loopback, by name and by address.
int Transfer::onBeforeRequest(void* self, char* primaryIp, char* /*localIp*/, int /*primaryPort*/,
                              int /*localPort*/) {
  auto& transfer = *static_cast<Transfer*>(self);
  char* current = nullptr;
  curl_easy_getinfo(transfer.easy_, CURLINFO_EFFECTIVE_URL, &current);
  const std::string url = current ? current : "";
  // The current URL is judged by the same rules as the one the caller passed in, so a redirect
  // cannot widen what is allowed.
  if (std::optional<std::string> reason = refusalReason(url)) {
    transfer.refusedTarget_ = std::move(reason);
    return CURL_PREREQFUNC_ABORT;
  }
  // The name alone proves little, as "localhost" could resolve to another machine. HTTPS targets
  // skip this test because their certificate is checked against the host name.
  if (isPlainHttp(url) && !isLoopbackAddress(primaryIp ? primaryIp : "")) {
    transfer.refusedTarget_ = "loopback name did not lead to a loopback address";
    return CURL_PREREQFUNC_ABORT;
  }
  return CURL_PREREQFUNC_OK;
}

void Transfer::finish(CURLcode result) {
  Response response;
  long status = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  response.status = status;

  // The error buffer has the more specific text, but curl may leave it empty; then the general
  // text for the code is used.
  const std::string curlText = errorText_[0] != '\0' ? errorText_ : curl_easy_strerror(result);
  if (result == CURLE_OK) {
    response.message = fmt::format("HTTP {}", status);
    response.body = std::move(body_);
  } else if (bodyTooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
    // This test comes ahead of those on the result code because an abort from onWrite arrives
    // under a code that says nothing about size.
    response.error = Error::tooLarge;
    response.message = fmt::format("body exceeds the limit of {} bytes", maxBodyBytes_);
  } else if (refusedTarget_) {
    response.error = Error::refused;
    response.message = "redirect refused: " + *refusedTarget_;
  } else if (result == CURLE_UNSUPPORTED_PROTOCOL) {
    response.error = Error::refused;
    response.message = "redirect refused: " + curlText;
  } else if (result == CURLE_OPERATION_TIMEDOUT) {
    response.error = Error::timeout;
    response.message = curlText;
  } else if (isTlsFailure(result)) {
    response.error = Error::tlsRejected;
    response.message = curlText;
  } else {
    response.error = Error::network;
    response.message = curlText;
  }
  body_.clear();
  // Set last: an outcome is what the client takes as the sign that this transfer is ready for
  // delivery.
  outcome_ = std::move(response);
}

bool Transfer::takeProgress(std::int64_t& received, std::int64_t& total) {
  // A failed transfer has nothing more to show; its outcome says why.
  if (!easy_ || (outcome_ && outcome_->error != Error::none)) return false;
  curl_off_t declared = -1;
  curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
  // finish() moves the body of a successful transfer into the outcome, so counting body_ then
  // would make progress fall back to 0.
  const std::int64_t now =
      static_cast<std::int64_t>(outcome_ ? outcome_->body.size() : body_.size());
  const std::int64_t knownTotal = declared > 0 ? declared : 0;
  // Both reported values start at 0, so nothing is reported until a byte or a length arrives. With
  // a declared length of 1000, (0, 1000) is reported once, then (400, 1000) when 400 bytes are in.
  if (now == reportedReceived_ && knownTotal == reportedTotal_) return false;
  reportedReceived_ = now;
  reportedTotal_ = knownTotal;
  received = now;
  total = knownTotal;
  return true;
}

std::string_view toString(Error error) {
  switch (error) {
    case Error::none:
      return "none";
    case Error::network:
      return "network";
    case Error::timeout:
      return "timeout";
    case Error::tooLarge:
      return "tooLarge";
    case Error::tlsRejected:
      return "tlsRejected";
    case Error::refused:
      return "refused";
  }
  // Reached only for a value outside the enum, for example one made by a cast.
  return "unknown";
}

}  // namespace pelverine::http

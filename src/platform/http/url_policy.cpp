/*
 * Judges URLs with curl's own parser, so the policy reads a URL the way the transfer will. Each
 * public function parses its text afresh and keeps no state between calls. Text that does not
 * parse is refused, is not plain HTTP and is not repeated in the log.
 */
#include "platform/http/url_policy.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

namespace pelverine::http {
namespace {

// Frees the parsed URL on every return path, including the early ones.
struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlPtr = std::unique_ptr<CURLU, UrlDeleter>;

struct CurlStringDeleter {
  void operator()(char* text) const { curl_free(text); }
};
using CurlString = std::unique_ptr<char, CurlStringDeleter>;

// Parses any scheme so that a refusal can say which scheme was rejected.
UrlPtr parse(std::string_view text) {
  UrlPtr url{curl_url()};
  if (!url) return nullptr;
  // Curl needs a terminated string, which a string_view does not promise.
  const std::string copy{text};
  if (curl_url_set(url.get(), CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return nullptr;
  }
  return url;
}

std::string part(CURLU* url, CURLUPart which) {
  char* raw = nullptr;
  // Curl returns an error for a part the URL lacks, so absent parts come back as an empty string.
  if (curl_url_get(url, which, &raw, 0) != CURLUE_OK || raw == nullptr) return {};
  CurlString owned{raw};
  return std::string{owned.get()};
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

// Compares the whole name, so "localhost.example" fails. The IPv6 entry has brackets because curl
// returns the host part with them.
bool isLoopbackHost(std::string_view host) {
  static constexpr std::array<std::string_view, 3> kLoopbackHosts{"127.0.0.1", "[::1]",
                                                                  "localhost"};
  const std::string normalised = lower(std::string{host});
  return std::find(kLoopbackHosts.begin(), kLoopbackHosts.end(), normalised) !=
         kLoopbackHosts.end();
}

std::optional<std::string> refusalReason(std::string_view url) {
  const UrlPtr parsed = parse(url);
  if (!parsed) return std::string{"malformed URL"};
  // Lowered so that "HTTPS" and "https" are treated alike.
  const std::string scheme = lower(part(parsed.get(), CURLUPART_SCHEME));
  if (scheme == "https") return std::nullopt;
  if (scheme == "http") {
    const std::string host = part(parsed.get(), CURLUPART_HOST);
    if (isLoopbackHost(host)) return std::nullopt;
    return "plain HTTP is only allowed to loopback, not to " + host;
  }
  return "scheme '" + scheme + "' is not allowed";
}

bool isPlainHttp(std::string_view url) {
  const UrlPtr parsed = parse(url);
  return parsed && lower(part(parsed.get(), CURLUPART_SCHEME)) == "http";
}

std::string redactForLog(std::string_view url) {
  const UrlPtr parsed = parse(url);
  if (!parsed) return "<malformed URL>";
  // Setting a part to null removes it. The path stays, so "user:pw@host/a?k=1#t" is logged as
  // "host/a" after its scheme.
  for (const CURLUPart secret : {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS,
                                 CURLUPART_QUERY, CURLUPART_FRAGMENT}) {
    curl_url_set(parsed.get(), secret, nullptr, 0);
  }
  return part(parsed.get(), CURLUPART_URL);
}

}  // namespace pelverine::http

#pragma once
// Decides which URLs the client may contact and how a URL appears in the log.

#include <optional>
#include <string>
#include <string_view>

namespace pelverine::http {

// HTTPS anywhere; plain HTTP only to this machine's loopback names.
// Returns the reason when the URL is not allowed, nothing when it is.
std::optional<std::string> refusalReason(std::string_view url);

// True for the host names plain HTTP may reach: 127.0.0.1, [::1], localhost.
bool isLoopbackHost(std::string_view host);

// True when the URL's scheme is plain http (in any letter case).
bool isPlainHttp(std::string_view url);

// The URL without user, password, query and fragment, safe to write to a log.
std::string redactForLog(std::string_view url);

}  // namespace pelverine::http

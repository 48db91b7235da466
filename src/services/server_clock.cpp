/*
 * Answers a question about the time through a callback, from an HTTP server or, without one, from
 * the device's clock. ask() picks the source, and the server's body goes through secondsIn to tell
 * a time from other text. Both paths store a handle in the object, so several questions can be out
 * at once.
 */
#include "services/server_clock.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>

namespace pelverine::services {
namespace {

// The answer is a number: anything longer is not one.
constexpr std::int64_t kMaxAnswerBytes = 1024;
// More digits than a double holds exactly are no time of day.
constexpr std::size_t kMaxDigits = 15;
constexpr std::int64_t kMsPerSecond = 1000;

bool space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

// Trailing slashes go because kPath begins with one. A base of slashes alone ends up empty, so the
// device's clock answers.
ServerClock::ServerClock(http::HttpClient* http, std::string base, time::Scheduler& scheduler,
                         const time::WallClock& device, std::chrono::milliseconds timeout)
    : http_(http),
      base_(std::move(base)),
      scheduler_(scheduler),
      device_(device),
      timeout_(timeout) {
  while (!base_.empty() && base_.back() == '/') base_.pop_back();
}

std::optional<double> ServerClock::secondsIn(std::string_view body) {
  while (!body.empty() && space(body.front())) body.remove_prefix(1);
  while (!body.empty() && space(body.back())) body.remove_suffix(1);
  // The limit applies after trimming and counts leading zeros. A sign, a decimal point or a space
  // between digits is refused below.
  if (body.empty() || body.size() > kMaxDigits) return std::nullopt;
  double seconds = 0;
  for (const char c : body) {
    if (c < '0' || c > '9') return std::nullopt;
    seconds = seconds * 10 + (c - '0');
  }
  return seconds;
}

void ServerClock::ask(Answer answer) {
  // Only finished handles are dropped, which keeps both lists short without cancelling earlier
  // questions.
  std::erase_if(running_, [](const http::RequestHandle& old) { return !old.pending(); });
  std::erase_if(local_, [](const time::TimerHandle& old) { return !old.pending(); });
  if (http_ == nullptr || base_.empty()) {
    // Whole seconds, as the server answers.
    const std::int64_t wholeSeconds = device_.epochMs() / kMsPerSecond;
    // The division drops the fraction, so 12999 ms gives 12. The time is taken now, not when the
    // timer runs.
    const auto seconds = static_cast<double>(wholeSeconds);
    local_.push_back(scheduler_.after(0, [answer = std::move(answer), seconds] {
      answer({ClockAnswer::Kind::seconds, seconds});
    }));
    return;
  }
  http::RequestOptions options;
  options.maxBodyBytes = kMaxAnswerBytes;
  options.totalTimeout = timeout_;
  http::Callbacks callbacks;
  callbacks.onComplete = [answer = std::move(answer)](const http::Response& response) {
    if (!response.ok()) {
      // A default ClockAnswer has the kind `failed`.
      answer({});
      return;
    }
    if (const auto seconds = secondsIn(response.body)) {
      answer({ClockAnswer::Kind::seconds, *seconds});
    } else {
      answer({ClockAnswer::Kind::notNumber, 0});
    }
  };
  running_.push_back(
      http_->get(base_ + kPath + std::to_string(device_.epochMs()), options, std::move(callbacks)));
}

}  // namespace pelverine::services

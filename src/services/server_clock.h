#pragma once
// The studio server's clock, which gates the daily reward so that setting
// the device's clock forward earns nothing. One GET per question, answered
// with the server's time in whole seconds; only differences between two
// answers mean anything.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/http_client.h"
#include "platform/time/scheduler.h"
#include "platform/time/wall_clock.h"

namespace pelverine::services {

// What one question to the clock brought back.
struct ClockAnswer {
  enum class Kind {
    seconds,    // the server's time, in `seconds`
    notNumber,  // an answer whose body is no whole decimal number
    failed,     // no answer: no network, an HTTP or I/O error, a time-out
  };
  Kind kind = Kind::failed;
  double seconds = 0;
};

// Asks the server clock; with no server set it answers from the device's
// own clock instead, so the reward still works offline. Either way the
// answer comes later, from the main loop, never inside ask().
class ServerClock {
 public:
  // Below the server's base address; the device's time in ms follows.
  static constexpr const char* kPath = "/Brumwell/GetDate1.php?id=";
  using Answer = std::function<void(const ClockAnswer&)>;
  // A clock answer is worth nothing once the player has moved on: a server
  // that says nothing for this long has failed.
  static constexpr std::chrono::milliseconds kTimeout{15'000};

  // `http` null or `base` empty: the device's clock answers.
  ServerClock(http::HttpClient* http, std::string base, time::Scheduler& scheduler,
              const time::WallClock& device, std::chrono::milliseconds timeout = kTimeout);
  ServerClock(const ServerClock&) = delete;
  ServerClock& operator=(const ServerClock&) = delete;

  // Sends a new question; `answer` runs once with its outcome, unless the
  // clock is destroyed first.
  void ask(Answer answer);

  // The body as a whole number of seconds: decimal digits with white space
  // around them allowed, nothing else.
  static std::optional<double> secondsIn(std::string_view body);

 private:
  http::HttpClient* http_;
  std::string base_;
  time::Scheduler& scheduler_;
  const time::WallClock& device_;
  std::chrono::milliseconds timeout_;
  // Questions still out; dropping them with the clock cancels their answers.
  std::vector<http::RequestHandle> running_;
  std::vector<time::TimerHandle> local_;
};

}  // namespace pelverine::services

#pragma once
// Tells the shell whether the network is up. It probes one address with a
// plain GET: an answer with a success status counts as reachable, anything
// else (no answer, a refusal, a time-out, an error status) as not. A desktop
// announces no change of its network, so the probe repeats on a timer, and
// the monitor reports once after it starts and then at each change only.
// Nothing waits for a probe: it runs beside the game like every request.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/http/http_client.h"
#include "platform/time/scheduler.h"

namespace pelverine::services {

class ConnectivityMonitor {
 public:
  // How often the address is probed again, and how long one probe may take.
  static constexpr std::int64_t kProbeIntervalMs = 30'000;
  static constexpr std::chrono::milliseconds kProbeTimeout{10'000};
  // A probe's answer is not read; a large one is cut short.
  static constexpr std::int64_t kMaxAnswerBytes = std::int64_t{16} * 1024;

  // The status event: whether the probe address is available.
  using StatusHandler = std::function<void(bool available)>;

  // `http` may be null and `probeUrl` empty: the monitor then probes nothing
  // and never reports, so the network counts as up, as the run starts.
  ConnectivityMonitor(http::HttpClient* http, time::Scheduler& scheduler, std::string probeUrl,
                      std::chrono::milliseconds timeout = kProbeTimeout);

  // Installs the status handler and probes at once; a second start does
  // nothing. The monitor is never stopped.
  void start(StatusHandler onConnection);
  bool configured() const { return http_ != nullptr && !probeUrl_.empty(); }

 private:
  void probe();
  void answered(bool available);

  http::HttpClient* http_;
  time::Scheduler& scheduler_;
  std::string probeUrl_;
  std::chrono::milliseconds timeout_;
  StatusHandler onConnection_;
  std::optional<bool> reported_;  // the last status reported; none before the first
  http::RequestHandle probe_;     // the probe under way
  time::TimerHandle next_;        // the next probe
};

}  // namespace pelverine::services

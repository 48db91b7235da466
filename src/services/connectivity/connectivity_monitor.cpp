/*
 * Polls one URL on a repeating timer and tells the handler only when the reported state changes.
 * One configured timeout limits both the connecting and the whole request, and the connection
 * counts as available when the response is ok.
 */
#include "services/connectivity/connectivity_monitor.h"

#include <utility>

namespace pelverine::services {

ConnectivityMonitor::ConnectivityMonitor(http::HttpClient* http, time::Scheduler& scheduler,
                                         std::string probeUrl, std::chrono::milliseconds timeout)
    : http_(http), scheduler_(scheduler), probeUrl_(std::move(probeUrl)), timeout_(timeout) {}

void ConnectivityMonitor::start(StatusHandler onConnection) {
  // A stored, non-empty handler doubles as the started mark, so a second start changes nothing.
  if (onConnection_ || !configured()) return;
  onConnection_ = std::move(onConnection);
  probe();
  next_ = scheduler_.every(kProbeIntervalMs, [this] { probe(); });
}

void ConnectivityMonitor::probe() {
  // A probe still under way answers for this turn too.
  if (probe_.pending()) return;
  http::RequestOptions options;
  options.maxBodyBytes = kMaxAnswerBytes;
  options.connectTimeout = timeout_;
  options.totalTimeout = timeout_;
  http::Callbacks callbacks;
  callbacks.onComplete = [this](const http::Response& response) { answered(response.ok()); };
  probe_ = http_->get(probeUrl_, options, std::move(callbacks));
}

void ConnectivityMonitor::answered(bool available) {
  // After a reported yes, the answers yes, no, no cause a single call, for the first no.
  if (reported_ == available) return;
  reported_ = available;
  if (onConnection_) onConnection_(available);
}

}  // namespace pelverine::services

// The connectivity monitor against a probe address on loopback: one report
// after it starts, then one at each change; a refusing, hanging or failing
// address counts as down and never holds the caller; with no address it
// probes and reports nothing.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../http/loopback_server.h"
#include "platform/time/clock.h"
#include "platform/time/scheduler.h"
#include "services/connectivity/connectivity_monitor.h"

namespace pelverine::services {
namespace {

using http::testing::LoopbackServer;
using http::testing::pollUntil;

constexpr std::chrono::milliseconds kShortTimeout{300};
constexpr auto kHang = std::chrono::milliseconds(1500);

// What the probe address answers.
enum class Probe { Up, Garbage, Failing, Hanging };

class ConnectivityMonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    routes_.Get("/ping", [this](const httplib::Request&, httplib::Response& response) {
      switch (answer_.load()) {
        case Probe::Up:
          response.status = 204;
          break;
        case Probe::Garbage:
          response.set_content("\x01\x02 not what was asked", "application/octet-stream");
          break;
        case Probe::Failing:
          response.status = 503;
          break;
        case Probe::Hanging:
          std::this_thread::sleep_for(kHang);
          break;
      }
    });
    server_ = std::make_unique<LoopbackServer>(routes_);
  }

  // Moves the game's clock to the next probe and lets its answer arrive.
  void nextProbe() {
    clock_.advance(ConnectivityMonitor::kProbeIntervalMs);
    scheduler_.runDue(clock_.nowMs());
    ASSERT_TRUE(pollUntil(client_, [&] { return !client_.active(); }));
  }

  httplib::Server routes_;
  std::unique_ptr<LoopbackServer> server_;
  std::atomic<Probe> answer_ = Probe::Up;
  http::HttpClient client_;
  time::ManualClock clock_;
  time::Scheduler scheduler_{clock_};
  std::vector<bool> reports_;
};

TEST_F(ConnectivityMonitorTest, ReportsOnceAfterStartAndThenAtEachChange) {
  ConnectivityMonitor monitor(&client_, scheduler_, server_->url("/ping"), kShortTimeout);
  monitor.start([this](bool available) { reports_.push_back(available); });
  ASSERT_TRUE(pollUntil(client_, [&] { return !client_.active(); }));
  // Each probe's address answer, and the reports seen after it.
  const std::vector<std::pair<Probe, std::vector<bool>>> steps = {
      {Probe::Up, {true}},               // the answer to the first probe
      {Probe::Garbage, {true}},          // an answer is an answer: still up
      {Probe::Failing, {true, false}},   // an error status counts as down
      {Probe::Hanging, {true, false}},   // timed out: still down, not repeated
      {Probe::Up, {true, false, true}},  // back
      {Probe::Up, {true, false, true}},
  };
  bool first = true;
  for (const auto& [answer, expected] : steps) {
    answer_ = answer;
    if (!first) nextProbe();
    first = false;
    EXPECT_EQ(reports_, expected);
  }
}

TEST_F(ConnectivityMonitorTest, ARefusingOrHangingAddressIsDownAndHoldsNobody) {
  for (const bool hanging : {false, true}) {
    answer_ = Probe::Hanging;
    reports_.clear();
    // A port nobody listens on, taken from a server that is gone.
    std::string refusing;
    {
      httplib::Server closed;
      LoopbackServer gone(closed);
      refusing = gone.url("/ping");
    }
    ConnectivityMonitor monitor(&client_, scheduler_, hanging ? server_->url("/ping") : refusing,
                                kShortTimeout);
    monitor.start([this](bool available) { reports_.push_back(available); });
    // Start returned with the probe still under way.
    EXPECT_TRUE(client_.active());
    EXPECT_TRUE(reports_.empty());
    ASSERT_TRUE(pollUntil(client_, [&] { return !reports_.empty(); }));
    EXPECT_EQ(reports_, std::vector<bool>{false}) << (hanging ? "hanging" : "refusing");
  }
}

TEST_F(ConnectivityMonitorTest, WithoutAnAddressNothingIsProbedOrReported) {
  ConnectivityMonitor monitor(&client_, scheduler_, "");
  monitor.start([this](bool available) { reports_.push_back(available); });
  EXPECT_FALSE(client_.active());
  clock_.advance(ConnectivityMonitor::kProbeIntervalMs);
  scheduler_.runDue(clock_.nowMs());
  EXPECT_FALSE(client_.active());
  EXPECT_TRUE(reports_.empty());
}

}  // namespace
}  // namespace pelverine::services

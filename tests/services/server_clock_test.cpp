// The server clock's question and how its answers read, against a loopback
// server, and its offline stand-in on the device's clock.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

#include "../http/loopback_server.h"
#include "services/server_clock.h"

namespace pelverine::services {
namespace {

using http::testing::LoopbackServer;
using http::testing::pollUntil;

constexpr std::int64_t kDeviceMs = 1'767'225'600'123;

TEST(ServerClock, ReadsOnlyAWholeDecimalNumberWithSpaceAround) {
  struct Case {
    const char* body;
    std::optional<double> seconds;
  };
  for (const Case& c :
       {Case{"1767225600", 1767225600.0}, Case{" \r\n42\n\t", 42.0}, Case{"", std::nullopt},
        Case{"  ", std::nullopt}, Case{"12.5", std::nullopt}, Case{"-5", std::nullopt},
        Case{"4 2", std::nullopt}, Case{"<html>500</html>", std::nullopt},
        Case{"1e9", std::nullopt}, Case{"9999999999999999", std::nullopt}}) {
    EXPECT_EQ(ServerClock::secondsIn(c.body), c.seconds) << '"' << c.body << '"';
  }
}

class ServerClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    routes_.Get("/Brumwell/GetDate1.php",
                [this](const httplib::Request& request, httplib::Response& response) {
                  std::lock_guard guard(lock_);
                  ++requests_;
                  id_ = request.get_param_value("id");
                  response.status = status_;
                  response.set_content(body_, "text/plain");
                });
    // This one holds the question far past the clock's patience.
    routes_.Get("/hang/Brumwell/GetDate1.php", [this](const httplib::Request&, httplib::Response&) {
      std::unique_lock guard(lock_);
      released_.wait_for(guard, std::chrono::seconds(3), [this] { return release_; });
    });
    server_ = std::make_unique<LoopbackServer>(routes_);
  }

  // A held question is let go before the server and its lock are gone.
  void TearDown() override {
    {
      std::lock_guard guard(lock_);
      release_ = true;
    }
    released_.notify_all();
    server_.reset();
  }

  // Asks once and polls until the answer came.
  ClockAnswer askOnce(const std::string& base) {
    ServerClock clock(&client_, base, scheduler_, wall_);
    std::optional<ClockAnswer> got;
    clock.ask([&](const ClockAnswer& answer) { got = answer; });
    EXPECT_FALSE(got.has_value());  // never inside the call
    EXPECT_TRUE(pollUntil(client_, [&] { return got.has_value(); }));
    return got.value_or(ClockAnswer{});
  }

  httplib::Server routes_;
  std::unique_ptr<LoopbackServer> server_;
  http::HttpClient client_;
  time::ManualClock steady_{0};
  time::Scheduler scheduler_{steady_};
  time::FollowingWallClock wall_{steady_, kDeviceMs};
  std::mutex lock_;
  std::condition_variable released_;
  bool release_ = false;
  int requests_ = 0;
  std::string id_;
  int status_ = 200;
  std::string body_ = "1767225999\n";
};

TEST_F(ServerClockTest, SendsTheDeviceTimeAndReadsTheServerSeconds) {
  const ClockAnswer answer = askOnce(server_->url("/"));
  EXPECT_EQ(answer.kind, ClockAnswer::Kind::seconds);
  EXPECT_EQ(answer.seconds, 1767225999.0);
  std::lock_guard guard(lock_);
  EXPECT_EQ(id_, std::to_string(kDeviceMs));
}

TEST_F(ServerClockTest, AnErrorStatusFailsAndABadBodyIsNoNumber) {
  status_ = 500;
  EXPECT_EQ(askOnce(server_->url("")).kind, ClockAnswer::Kind::failed);
  status_ = 200;
  body_ = "";
  EXPECT_EQ(askOnce(server_->url("")).kind, ClockAnswer::Kind::notNumber);
  body_ = "soon";
  EXPECT_EQ(askOnce(server_->url("")).kind, ClockAnswer::Kind::notNumber);
  // Nothing listens here once the server has gone.
  const std::string gone = server_->url("");
  server_.reset();
  EXPECT_EQ(askOnce(gone).kind, ClockAnswer::Kind::failed);
}

TEST_F(ServerClockTest, AServerThatHangsFailsAtTheTimeOut) {
  ServerClock clock(&client_, server_->url("/hang"), scheduler_, wall_,
                    std::chrono::milliseconds(200));
  std::optional<ClockAnswer> got;
  clock.ask([&](const ClockAnswer& answer) { got = answer; });
  EXPECT_TRUE(pollUntil(client_, [&] { return got.has_value(); }));
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->kind, ClockAnswer::Kind::failed);
}

TEST_F(ServerClockTest, EveryQuestionIsItsOwnRequestWithItsOwnAnswer) {
  ServerClock clock(&client_, server_->url(""), scheduler_, wall_);
  int first = 0;
  int second = 0;
  clock.ask([&](const ClockAnswer&) { ++first; });
  clock.ask([&](const ClockAnswer&) { ++second; });
  ASSERT_TRUE(pollUntil(client_, [&] { return first + second == 2; }));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  std::lock_guard guard(lock_);
  EXPECT_EQ(requests_, 2);
}

TEST_F(ServerClockTest, WithNoServerTheDeviceClockAnswersFromTheLoop) {
  ServerClock clock(nullptr, "", scheduler_, wall_);
  std::optional<ClockAnswer> got;
  clock.ask([&](const ClockAnswer& answer) { got = answer; });
  EXPECT_FALSE(got.has_value());
  scheduler_.runDue(steady_.nowMs());
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->kind, ClockAnswer::Kind::seconds);
  const std::int64_t wholeSeconds = kDeviceMs / 1000;  // the answer drops the milliseconds
  EXPECT_EQ(got->seconds, static_cast<double>(wholeSeconds));
  std::lock_guard guard(lock_);
  EXPECT_EQ(requests_, 0);
}

}  // namespace
}  // namespace pelverine::services

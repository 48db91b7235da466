// The statistics reports carry exactly their form's fields with the country
// the lookup found, and with nothing set nothing is sent.

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "../http/loopback_server.h"
#include "services/stats_server.h"

namespace pelverine::services {
namespace {

using http::testing::LoopbackServer;
using http::testing::pollUntil;

// What the server saw: one path and its form fields per report.
struct Seen {
  std::mutex lock;
  std::vector<std::pair<std::string, std::map<std::string, std::string>>> reports;

  std::size_t count() {
    std::lock_guard guard(lock);
    return reports.size();
  }
};

class StatsServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* path : {StatsServer::kInstallPath, StatsServer::kLoginPath,
                             StatsServer::kLevelPath, StatsServer::kProgressPath}) {
      routes_.Post(path, [this](const httplib::Request& request, httplib::Response& response) {
        std::map<std::string, std::string> fields;
        for (const auto& [key, value] : request.params) fields[key] = value;
        std::lock_guard guard(seen_.lock);
        seen_.reports.emplace_back(request.path, std::move(fields));
        response.set_content("ok", "text/plain");
      });
    }
    routes_.Get("/", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(geoAnswer_, "application/json");
    });
    server_ = std::make_unique<LoopbackServer>(routes_);
  }

  StatsConfig config() const {
    return {server_->url(""), server_->url("/"), "pelverine", "device-7"};
  }

  httplib::Server routes_;
  std::unique_ptr<LoopbackServer> server_;
  http::HttpClient client_;
  Seen seen_;
  std::string geoAnswer_ = R"({"country":"Portugal","city":"Porto"})";
};

TEST_F(StatsServerTest, ReportsCarryTheirOwnFieldsAndTheCountryFound) {
  // A base address with a trailing "/", as the settings show it.
  StatsConfig withSlash = config();
  withSlash.server = server_->url("/");
  StatsServer stats(&client_, withSlash);
  stats.uniqplayerDatabaseRequest1();  // before the lookup answers
  ASSERT_TRUE(pollUntil(client_, [&] { return seen_.count() == 1; }));
  stats.findCountry();
  ASSERT_TRUE(pollUntil(client_, [&] { return stats.country_Name() != "Null"; }));
  EXPECT_EQ(stats.country_Name(), "Portugal");
  stats.DatabaseRequest(12, 1);
  stats.DatabaseRequest1(12, "started");
  stats.uniqplayerDatabaseRequest();
  ASSERT_TRUE(pollUntil(client_, [&] { return seen_.count() == 4; }));

  using Fields = std::map<std::string, std::string>;
  std::map<std::string, Fields> byPath;
  for (auto& [path, fields] : seen_.reports) byPath[path] = fields;
  EXPECT_EQ(byPath[StatsServer::kLoginPath],
            (Fields{{"username", "device-7"}, {"game", "pelverine"}, {"country", "Null"}}));
  EXPECT_EQ(byPath[StatsServer::kProgressPath], (Fields{{"player_id", "device-7"},
                                                        {"level", "12"},
                                                        {"progress", "1"},
                                                        {"game_name", "pelverine"},
                                                        {"country", "Portugal"}}));
  EXPECT_EQ(byPath[StatsServer::kLevelPath], (Fields{{"username", "device-7"},
                                                     {"game", "pelverine"},
                                                     {"level", "12"},
                                                     {"action", "started"},
                                                     {"country", "Portugal"}}));
  EXPECT_EQ(byPath[StatsServer::kInstallPath],
            (Fields{{"player_id", "device-7"}, {"game", "pelverine"}, {"country", "Portugal"}}));
}

TEST_F(StatsServerTest, AnAnswerWithoutACountryOrNotJsonIsTakenAsTheServiceSays) {
  for (const auto& [answer, country] :
       std::vector<std::pair<std::string, std::string>>{{R"({"city":"Porto"})", "undefined"},
                                                        {"[1, 2]", "undefined"},
                                                        {"<html>busy</html>", "Null"}}) {
    geoAnswer_ = answer;
    StatsServer stats(&client_, config());
    stats.findCountry();
    ASSERT_TRUE(pollUntil(client_, [&] { return !client_.active(); }));
    EXPECT_EQ(stats.country_Name(), country) << answer;
  }
}

TEST_F(StatsServerTest, WithoutAServerOrADeviceIdNothingIsSent) {
  StatsConfig unset;
  unset.DeviceId = "device-7";
  StatsServer offline(&client_, unset);
  offline.findCountry();
  offline.uniqplayerDatabaseRequest1();
  EXPECT_FALSE(client_.active());

  StatsConfig anonymous = config();
  anonymous.DeviceId.clear();
  StatsServer nobody(&client_, anonymous);
  nobody.uniqplayerDatabaseRequest1();
  nobody.DatabaseRequest1(3, "completed");
  EXPECT_FALSE(client_.active());
  EXPECT_EQ(seen_.count(), 0u);
}

}  // namespace
}  // namespace pelverine::services

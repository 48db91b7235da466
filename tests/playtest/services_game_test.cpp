// The statistics reports and the analytics events on the real game, against
// a statistics server and a geolocation service on loopback: what the start,
// the title, a level's hand-over and its completion send, in order; and a
// game whose every host stays silent, refuses or answers garbage starts on
// time, plays a level without holding its loop, and keeps what it earned.

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/data_paths.h"
#include "http/loopback_server.h"
#include "platform/identity/device_id.h"
#include "platform/pack/pack_keys.h"
#include "playtest/driver.h"
#include "playtest/game_fixture.h"
#include "playtest/temp_saves.h"
#include "services/analytics/local_analytics_log.h"
#include "services/connectivity/connectivity_monitor.h"
#include "services/stats_server.h"

namespace pelverine::playtest {
namespace {

using services::StatsServer;
using Fields = std::map<std::string, std::string>;

struct Report {
  std::string path;
  Fields fields;
  auto operator<=>(const Report&) const = default;
};

void PrintTo(const Report& report, std::ostream* out) {
  *out << report.path << " {";
  for (const auto& [key, value] : report.fields) *out << " " << key << "=" << value;
  *out << " }";
}

// Reports go out on connections of their own, so the server may see them in
// any order: they are compared sorted.
std::vector<Report> sorted(std::vector<Report> reports) {
  std::sort(reports.begin(), reports.end());
  return reports;
}

class ServicesGame : public GameFixture {
 protected:
  ServicesGame() {
    for (const char* path : {StatsServer::kInstallPath, StatsServer::kLoginPath,
                             StatsServer::kLevelPath, StatsServer::kProgressPath}) {
      routes.Post(path, [this](const httplib::Request& request, httplib::Response& response) {
        Report report{request.path, {}};
        for (const auto& [key, value] : request.params) report.fields[key] = value;
        std::lock_guard guard(lock);
        reports.push_back(std::move(report));
        response.set_content("ok", "text/plain");
      });
    }
    routes.Get("/geo/", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(R"({"country":"Norway"})", "application/json");
    });
    // The probe answers as the test says; the level server is busy.
    routes.Get("/probe", [this](const httplib::Request&, httplib::Response& response) {
      response.status = networkUp ? 204 : 503;
    });
    routes.Get("/main/.*", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard guard(lock);
      if (request.path.ends_with(".pvpack")) ++packRequests;
      response.status = 503;
    });
    loopback = std::make_unique<http::testing::LoopbackServer>(routes);
  }
  ~ServicesGame() override { driver.reset(); }

  void startGame(app::GameOptions options) {
    if (options.paths.saves.empty()) options.paths.saves = saves.path();
    options.paths.packages = app::packagesBesideProgram("");
    driver = std::make_unique<Driver>(std::move(options));
    std::string error;
    ASSERT_TRUE(driver->start(error)) << error;
  }
  app::GameOptions withServers() const {
    app::GameOptions options;
    options.settings.statisticsServer = loopback->url("");
    options.settings.countryLookup = loopback->url("/geo/");
    return options;
  }
  std::vector<Report> seen() {
    std::lock_guard guard(lock);
    return reports;
  }
  std::size_t count() { return seen().size(); }
  int packsAsked() {
    std::lock_guard guard(lock);
    return packRequests;
  }
  // Lets the monitor probe again and its answer arrive.
  bool nextProbe(bool failedAfter) {
    driver->advance(services::ConnectivityMonitor::kProbeIntervalMs);
    return runUntil([&] { return driver->game().shell().networkFailed() == failedAfter; });
  }
  std::string deviceId() const {
    std::ifstream in(saves.path() / identity::kDeviceIdFile);
    std::string id;
    std::getline(in, id);
    return id;
  }
  // The analytics log's lines of the shell's own start, screen and level
  // events, in order; the ads' events come and go with the ad service.
  std::vector<std::string> lines() const {
    static const std::vector<std::string> kWatched{"app_open",    "languge",     "GAME_VERSION",
                                                   "LEVEL_START", "COINS_SPENT", "LEVEL_END"};
    std::ifstream in(saves.path() / services::LocalAnalyticsLog::kFileName);
    std::vector<std::string> watched;
    for (std::string line; std::getline(in, line);) {
      if (std::ranges::find(kWatched, eventOf(line)) != kWatched.end()) watched.push_back(line);
    }
    return watched;
  }
  // How many lines of the whole log name `event`.
  std::size_t logged(const std::string& event) const {
    std::ifstream in(saves.path() / services::LocalAnalyticsLog::kFileName);
    std::size_t found = 0;
    for (std::string line; std::getline(in, line);)
      if (eventOf(line) == event) ++found;
    return found;
  }
  // The last line of the whole log that names `event`.
  std::string lastLine(const std::string& event) const {
    std::ifstream in(saves.path() / services::LocalAnalyticsLog::kFileName);
    std::string last;
    for (std::string line; std::getline(in, line);)
      if (eventOf(line) == event) last = line;
    return last;
  }
  std::vector<std::string> events() const {
    std::vector<std::string> names;
    for (const std::string& line : lines()) names.push_back(eventOf(line));
    return names;
  }
  static std::string eventOf(const std::string& line) {
    const std::string key = R"({"event":")";
    if (!line.starts_with(key)) return {};
    return line.substr(key.size(), line.find('"', key.size()) - key.size());
  }

  httplib::Server routes;
  std::unique_ptr<http::testing::LoopbackServer> loopback;
  std::mutex lock;
  std::vector<Report> reports;
  std::atomic<bool> networkUp = false;
  int packRequests = 0;
};

TEST_F(ServicesGame, TheStartTheTitleAndALevelSendTheirReportsAndEventsInOrder) {
  startGame(withServers());
  // The language tapped on the first start is reported; its confirm is not.
  ASSERT_TRUE(runUntil([&] { return shell().screen() == shell::kLangLabel; }));
  tap("l1");
  ASSERT_TRUE(runToTitle());
  ASSERT_TRUE(runUntil([&] { return count() == 2; }));
  const std::string id = deviceId();
  ASSERT_TRUE(identity::isDeviceId(id)) << id;
  // Both may go out before the country lookup answers.
  std::vector<Report> sent = seen();
  for (Report& report : sent) {
    const std::string country = report.fields["country"];
    EXPECT_TRUE(country == "Null" || country == "Norway") << country;
    report.fields.erase("country");
  }
  EXPECT_EQ(sorted(sent),
            sorted({{StatsServer::kLoginPath, {{"username", id}, {"game", "pelverine"}}},
                    {StatsServer::kInstallPath, {{"player_id", id}, {"game", "pelverine"}}}}));
  EXPECT_TRUE(driver->game().mainStorage().fields().OnetimeDataBaseVar);
  // A first start: the language is tapped before the title shows.
  EXPECT_EQ(events(), (std::vector<std::string>{"app_open", "languge", "GAME_VERSION"}));

  // A later title entry sends the version again, and no second install.
  tap("play_mc");
  driver->advance(200);
  tap("hme");
  driver->advance(200);
  ASSERT_EQ(driver->game().shell().screen(), shell::kTitleLabel);
  EXPECT_EQ(events(),
            (std::vector<std::string>{"app_open", "languge", "GAME_VERSION", "GAME_VERSION"}));

  // The country has been found by now; level 1's hand-over and completion.
  std::string error;
  ASSERT_TRUE(driver->chooseLevel(1, error)) << error;
  ASSERT_TRUE(runUntil([&] { return driver->game().level() != nullptr && count() == 4; }));
  // The level's menu reports nothing; its set-up reports its own progress.
  driver->advance(1000);
  tap("play_btn");
  ASSERT_TRUE(runUntil([&] { return count() > 4; }));
  driver->game().shell().shared_object();
  // The host's completion reports: progress 100, then "completed".
  const auto completionSeen = [&] {
    const std::vector<Report> now = seen();
    const auto holds = [&](const char* key, const char* value) {
      return std::ranges::any_of(now, [&](const Report& report) {
        return report.fields.contains(key) && report.fields.at(key) == value;
      });
    };
    return holds("action", "completed") && holds("progress", "100");
  };
  ASSERT_TRUE(runUntil(completionSeen));
  // The host's four reports, and the level's own progress between them.
  std::vector<Report> own;
  sent.clear();
  for (const Report& report : seen()) {
    const bool hosts =
        report.path == StatsServer::kLevelPath ||
        (report.path == StatsServer::kProgressPath &&
         (report.fields.at("progress") == "1" || report.fields.at("progress") == "100"));
    if (report.path == StatsServer::kInstallPath || report.path == StatsServer::kLoginPath)
      continue;
    (hosts ? sent : own).push_back(report);
  }
  ASSERT_FALSE(own.empty());
  for (const Report& report : own) {
    EXPECT_EQ(report.path, StatsServer::kProgressPath);
    EXPECT_EQ(report.fields.at("level"), "1");
  }
  const std::vector<Report> level{
      {StatsServer::kProgressPath,
       {{"player_id", id},
        {"level", "1"},
        {"progress", "1"},
        {"game_name", "pelverine"},
        {"country", "Norway"}}},
      {StatsServer::kLevelPath,
       {{"username", id},
        {"game", "pelverine"},
        {"level", "1"},
        {"action", "started"},
        {"country", "Norway"}}},
      {StatsServer::kProgressPath,
       {{"player_id", id},
        {"level", "1"},
        {"progress", "100"},
        {"game_name", "pelverine"},
        {"country", "Norway"}}},
      {StatsServer::kLevelPath,
       {{"username", id},
        {"game", "pelverine"},
        {"level", "1"},
        {"action", "completed"},
        {"country", "Norway"}}},
  };
  EXPECT_EQ(sorted(sent), sorted(level));
  const std::vector<std::string> all = lines();
  ASSERT_EQ(all.size(), 7u);
  EXPECT_EQ(all[1], R"({"event":"languge","item_id":"english","content_type":"languge_SELECTED"})");
  EXPECT_EQ(all[4], R"({"event":"LEVEL_START","level_name":"1","content_type":"LEVEL_STARTED"})");
  EXPECT_EQ(all[5], R"({"event":"COINS_SPENT","item_id":"0_in_L1"})");
  EXPECT_EQ(all[6], R"({"event":"LEVEL_END","level_name":"1","content_type":"LEVEL_ENDED"})");

  // The reward box's claim through a video watched to its end.
  ASSERT_TRUE(driver->game().shell().levelPlay().rewardBoxShown());
  EXPECT_EQ(logged("RewardCong"), 0u);
  tap("watchAD");
  ASSERT_TRUE(runUntil([&] { return driver->game().shell().adCardShown(); }));
  driver->advance(5100);
  tap("closeBtn");
  ASSERT_TRUE(runUntil([&] { return !driver->game().shell().adCardShown(); }));
  driver->advance(100);
  EXPECT_TRUE(driver->game().completedLevels().rewardTaken(1));
  EXPECT_EQ(logged("RewardCong"), 1u);
  EXPECT_EQ(lastLine("RewardCong"),
            R"({"event":"RewardCong","item_id":"RewardCong","content_type":"REWARD_CONG_EVENT"})");
}

TEST_F(ServicesGame, TheNetworkGoingAndComingBackStopsAndRestartsTheGridsDownloads) {
  app::GameOptions options;
  options.settings.connectivityProbe = loopback->url("/probe");
  options.settings.levelServer.primary = loopback->url("/main/");
  options.settings.packs.publicKey = pack::generateKeyPair().publicKey;
  startGame(std::move(options));
  ASSERT_TRUE(runToTitle());
  shell::ShellRoot& shell = driver->game().shell();
  ASSERT_TRUE(runUntil([&] { return shell.networkFailed(); })) << "the first report: down";
  tap("play_mc");
  driver->advance(200);
  // Down: a download slot says so and queues nothing.
  tap("d12");
  EXPECT_NE(driver->findShown("nointernet_popup"), nullptr);
  EXPECT_EQ(driver->findShown("level_load_popup"), nullptr);
  tap("close_btn");

  // Up: the level is queued, and its download fails at the busy server.
  networkUp = true;
  ASSERT_TRUE(nextProbe(false));
  tap("d12");
  tap("yes_btn");
  ASSERT_TRUE(runUntil([&] { return packsAsked() == 1; }));
  // The answer arrives and the level waits first in the queue.
  ASSERT_TRUE(runUntil([&] { return !driver->host().http().active(); }));

  // Down while it waits: the no-network popup says why.
  networkUp = false;
  ASSERT_TRUE(nextProbe(true));
  EXPECT_NE(driver->findShown("nointernet_popup"), nullptr);
  EXPECT_EQ(packsAsked(), 1);

  // Back: an interstitial is asked for (the stand-in has none, so the
  // attempt fails and says so), and the waiting level downloads again.
  const std::size_t attempts = logged("INTERSTITIAL_AD_FAIL");
  networkUp = true;
  ASSERT_TRUE(nextProbe(false));
  EXPECT_TRUE(runUntil([&] { return packsAsked() == 2; }));
  EXPECT_TRUE(runUntil([&] { return logged("INTERSTITIAL_AD_FAIL") == attempts + 1; }));
}

// A loopback port whose connections the system completes and nobody ever
// reads or answers.
class SilentPort {
 public:
  SilentPort() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(socket_, 64) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
  }
  ~SilentPort() {
    if (socket_ >= 0) ::close(socket_);
  }
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  bool open() const { return port_ != 0; }

 private:
  int socket_ = -1;
  int port_ = 0;
};

TEST_F(ServicesGame, HostsThatHangRefuseOrAnswerGarbageNeitherHoldTheGameNorCostAnything) {
  SilentPort silent;
  ASSERT_TRUE(silent.open());
  // Each kind of garbage answers every path of its own server.
  using Answer = std::function<void(httplib::Response&)>;
  const std::vector<std::pair<std::string, Answer>> kinds{
      {"wrong status",
       [](httplib::Response& response) {
         response.status = 500;
         response.set_content(R"({"country":"Norway"})", "application/json");
       }},
      {"huge body",
       [](httplib::Response& response) {
         response.set_content(std::string(std::size_t{6} << 20, '{'), "application/json");
       }},
      {"not JSON",
       [](httplib::Response& response) {
         using namespace std::string_literals;
         response.set_content("\0{\"country\":"s, "application/json");
       }},
      {"truncated",
       [](httplib::Response& response) {
         response.set_content_provider(4096, "application/json",
                                       [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                         sink.write(R"({"country":"No)", 14);
                                         return false;
                                       });
       }},
  };
  std::vector<std::unique_ptr<httplib::Server>> servers;
  std::vector<std::unique_ptr<http::testing::LoopbackServer>> running;
  std::vector<std::pair<std::string, std::string>> hosts{{"silent", silent.url()}};
  for (const auto& [kind, answer] : kinds) {
    auto& server = *servers.emplace_back(std::make_unique<httplib::Server>());
    // A copy: clang before 16 cannot capture a structured binding.
    const auto handler = [respond = answer](const httplib::Request&, httplib::Response& response) {
      respond(response);
    };
    server.Get(".*", handler);
    server.Post(".*", handler);
    hosts.emplace_back(
        kind,
        running.emplace_back(std::make_unique<http::testing::LoopbackServer>(server))->url(""));
  }
  {
    httplib::Server closed;
    http::testing::LoopbackServer gone(closed);
    hosts.emplace_back("refusing", gone.url(""));
  }

  for (const auto& [kind, host] : hosts) {
    SCOPED_TRACE(kind);
    TempSaves own;
    app::GameOptions options;
    options.paths.saves = own.path();
    options.settings.statisticsServer = host;
    options.settings.countryLookup = host + "/geo/";
    options.settings.connectivityProbe = host + "/probe";
    options.settings.serverClock = host + "/time";
    options.settings.promotionServer = host + "/promo/";
    options.settings.promotionAssets = host + "/assets/";
    options.settings.levelServer.primary = host + "/main/";
    options.settings.levelServer.fallback = host + "/spare/";
    options.settings.packs.publicKey = pack::generateKeyPair().publicKey;
    startGame(options);
    // The longest that one step of the game's loop held the thread: a call
    // that waits on a host would hold it for the host's whole silence.
    std::chrono::steady_clock::duration longest{};
    const auto step = [&](std::int64_t ms) {
      const auto before = std::chrono::steady_clock::now();
      driver->advance(ms);
      longest = std::max(longest, std::chrono::steady_clock::now() - before);
    };
    // The logo and the chain take their usual time, whatever the hosts do.
    for (std::int64_t waited = 0; waited < kToTitleMs; waited += kAnswerStepMs) step(kAnswerStepMs);
    shell::ShellRoot& shell = driver->game().shell();
    EXPECT_TRUE(shell.screenShown()) << "stands at " << shell.screen();
    std::ifstream log(own.path() / services::LocalAnalyticsLog::kFileName);
    bool opened = false;
    for (std::string line; std::getline(log, line);) opened = opened || eventOf(line) == "app_open";
    EXPECT_TRUE(opened) << "the start logged its events as usual";
    // Level 1 is played to its end while every answer is bad or missing.
    tap("Titlecontinue");
    step(200);
    ASSERT_EQ(shell.screen(), shell::kTitleLabel);
    std::string error;
    ASSERT_TRUE(driver->chooseLevel(1, error)) << error;
    for (int waited = 0; driver->game().level() == nullptr && waited < 300; ++waited)
      step(kAnswerStepMs);
    ASSERT_NE(driver->game().level(), nullptr);
    step(1000);
    tap("play_btn");
    step(1000);
    shell.shared_object();
    step(1000);
    tap("clm");
    for (int waited = 0; waited < 20; ++waited) step(kAnswerStepMs);
    const std::int32_t coins = shell.coins();
    EXPECT_GT(coins, host::kStartingCoins) << "the level's reward is paid";
    EXPECT_TRUE(driver->game().completedLevels().rewardTaken(1));
    // A call waiting on the silent host would hold the loop for its whole
    // timeout, 15 s and more; a slow machine or the sanitizers stay far below.
    EXPECT_LT(longest, std::chrono::milliseconds(5000));
    driver.reset();

    // The next start, with no hosts at all, finds everything the first left.
    app::GameOptions offline;
    offline.paths.saves = own.path();
    startGame(offline);
    EXPECT_EQ(driver->game().shell().coins(), coins);
    EXPECT_TRUE(driver->game().completedLevels().rewardTaken(1));
    driver.reset();
  }
}

}  // namespace
}  // namespace pelverine::playtest

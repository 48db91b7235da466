#include "services/stats_server.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace pelverine::services {
namespace {

// The answers are small; a report's answer is not read at all.
constexpr std::int64_t kMaxAnswerBytes = std::int64_t{64} * 1024;
// A report never waits long for a server that does not answer.
constexpr std::chrono::milliseconds kReportTimeout{15'000};

http::RequestOptions reportOptions() {
  http::RequestOptions options;
  options.maxBodyBytes = kMaxAnswerBytes;
  options.totalTimeout = kReportTimeout;
  return options;
}

}  // namespace

StatsServer::StatsServer(http::HttpClient* http, StatsConfig config)
    : http_(http), config_(std::move(config)) {
  // The paths begin with "/": a base address given with a trailing one
  // ("https://stats.example.com/") must not make it "//".
  while (config_.server.ends_with('/')) config_.server.pop_back();
}

StatsServer::~StatsServer() = default;

std::optional<std::string> StatsServer::countryIn(std::string_view body) {
  const auto answer = nlohmann::json::parse(body, nullptr, false);
  if (answer.is_discarded()) return std::nullopt;
  // JSON that is not an object has no "country" key either.
  const auto country = answer.is_object() ? answer.find("country") : answer.end();
  if (country == answer.end()) return kUnknownCountry;
  return country->is_string() ? country->get<std::string>() : country->dump();
}

void StatsServer::track(http::RequestHandle handle) {
  std::erase_if(running_, [](const http::RequestHandle& old) { return !old.pending(); });
  running_.push_back(std::move(handle));
}

void StatsServer::findCountry() {
  country_Name_ = kNoCountry;
  if (http_ == nullptr || config_.countryLookup.empty()) return;
  http::Callbacks callbacks;
  callbacks.onComplete = [this](const http::Response& response) {
    if (!response.ok()) return;
    if (auto country = countryIn(response.body)) country_Name_ = std::move(*country);
  };
  track(http_->get(config_.countryLookup, reportOptions(), std::move(callbacks)));
}

void StatsServer::post(const char* path, const http::FormFields& fields) {
  if (config_.DeviceId.empty()) return;
  if (http_ == nullptr || config_.server.empty()) return;
  // The answer and any failure are dropped.
  track(http_->postForm(config_.server + path, fields, reportOptions(), {}));
}

void StatsServer::uniqplayerDatabaseRequest() {
  post(kInstallPath,
       {{"player_id", config_.DeviceId}, {"game", config_.game_Name}, {"country", country_Name_}});
}

void StatsServer::uniqplayerDatabaseRequest1() {
  post(kLoginPath,
       {{"username", config_.DeviceId}, {"game", config_.game_Name}, {"country", country_Name_}});
}

void StatsServer::DatabaseRequest1(int level, std::string_view action) {
  post(kLevelPath, {{"username", config_.DeviceId},
                    {"game", config_.game_Name},
                    {"level", std::to_string(level)},
                    {"action", std::string(action)},
                    {"country", country_Name_}});
}

void StatsServer::DatabaseRequest(int level, int progress) {
  post(kProgressPath, {{"player_id", config_.DeviceId},
                       {"level", std::to_string(level)},
                       {"progress", std::to_string(progress)},
                       {"game_name", config_.game_Name},
                       {"country", country_Name_}});
}

}  // namespace pelverine::services

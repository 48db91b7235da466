#pragma once
// The studio's statistics server and the country lookup: form-encoded
// reports of installs, starts, level starts and completions and level
// progress, each naming the device and the player's country, which one
// request to a geolocation service finds at start-up. Nothing waits for an
// answer, a failure is dropped, and nothing is retried or queued.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/http_client.h"

namespace pelverine::services {

// Where the reports go; an empty address is not set.
struct StatsConfig {
  std::string server;         // the statistics server's base address
  std::string countryLookup;  // the geolocation service's address
  std::string game_Name;      // identifies the game to the server
  std::string DeviceId;       // the device's id; "" sends no report at all
};

class StatsServer {
 public:
  // The reports' paths below the server's base address.
  static constexpr const char* kInstallPath = "/CommonAnalytics/DailyActiveUsers/track_install.php";
  static constexpr const char* kLoginPath = "/CommonAnalytics/DailyActiveUsers/track_login.php";
  static constexpr const char* kLevelPath = "/CommonAnalytics/DailyActiveUsers/track_level.php";
  static constexpr const char* kProgressPath =
      "/CommonAnalytics/UpdateProgress/allGames_update_progress.php";
  // The country before the lookup answers, and when its answer lacks one.
  static constexpr const char* kNoCountry = "Null";
  static constexpr const char* kUnknownCountry = "undefined";

  // The country that a lookup's answer names: its "country" text (any
  // other value as JSON text), kUnknownCountry when it has none, and
  // nothing when the body is no JSON at all.
  static std::optional<std::string> countryIn(std::string_view body);

  // `http` may be null: nothing is sent then.
  StatsServer(http::HttpClient* http, StatsConfig config);
  ~StatsServer();
  StatsServer(const StatsServer&) = delete;
  StatsServer& operator=(const StatsServer&) = delete;

  // One lookup of the player's country; "Null" until it answers.
  void findCountry();
  // The install report, the login report (one a run), the level report
  // ("started", "completed") and the progress report (0 to 100).
  void uniqplayerDatabaseRequest();
  void uniqplayerDatabaseRequest1();
  void DatabaseRequest1(int level, std::string_view action);
  void DatabaseRequest(int level, int progress);

  const std::string& country_Name() const { return country_Name_; }

 private:
  void post(const char* path, const http::FormFields& fields);
  void track(http::RequestHandle handle);

  http::HttpClient* http_;
  StatsConfig config_;
  std::string country_Name_ = kNoCountry;
  // Requests still running; dropping them with the server cancels their callbacks.
  std::vector<http::RequestHandle> running_;
};

}  // namespace pelverine::services

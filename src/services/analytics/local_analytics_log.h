#pragma once
// The analytics service's stand-in on the desktop, where no analytics
// platform exists: every event becomes one line of a log in the player's
// data folder, a JSON object of the event's name and its text parameters
// under the standard keys "item_id", "level_name", "content_type" and
// "value".

#include <filesystem>
#include <string>

#include "services/analytics/analytics_event.h"

namespace pelverine::services {

class LocalAnalyticsLog final : public AnalyticsService {
 public:
  // The log's name in the data folder.
  static constexpr const char* kFileName = "analytics.log";

  explicit LocalAnalyticsLog(const std::filesystem::path& folder);

  // Appends the event's line; a log that cannot be written loses the line.
  void logEvent(const AnalyticsEvent& event) noexcept override;

  // The event's line, as it is appended.
  static std::string line(const AnalyticsEvent& event);
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace pelverine::services

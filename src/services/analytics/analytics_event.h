#pragma once
// One analytics event as the shell hands it to the analytics service: a
// name and up to four text parameters under the service's standard keys,
// and the service itself, which takes events and never answers.

#include <optional>
#include <string>

namespace pelverine::services {

struct AnalyticsEvent {
  // The service's own app-open event; every other name is the shell's.
  static constexpr const char* kAppOpen = "app_open";

  std::string name;
  // The standard parameters; an unset one is not sent.
  std::optional<std::string> itemId;
  std::optional<std::string> levelName;
  std::optional<std::string> contentType;
  std::optional<std::string> value;

  bool operator==(const AnalyticsEvent&) const = default;
};

// Where events go. Logging is fire-and-forget: nothing is returned, nothing
// is thrown, and the caller never waits.
class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void logEvent(const AnalyticsEvent& event) noexcept = 0;
};

}  // namespace pelverine::services

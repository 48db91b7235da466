#include "services/analytics/local_analytics_log.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <exception>
#include <utility>

#include "platform/files/append_line.h"

namespace pelverine::services {

LocalAnalyticsLog::LocalAnalyticsLog(const std::filesystem::path& folder)
    : path_(folder / kFileName) {}

std::string LocalAnalyticsLog::line(const AnalyticsEvent& event) {
  nlohmann::ordered_json object;
  object["event"] = event.name;
  const auto put = [&object](const char* key, const std::optional<std::string>& value) {
    if (value) object[key] = *value;
  };
  put("item_id", event.itemId);
  put("level_name", event.levelName);
  put("content_type", event.contentType);
  put("value", event.value);
  // Texts that are not UTF-8 (a promotion module's product name) are kept
  // with the bad bytes replaced, rather than losing the line.
  return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void LocalAnalyticsLog::logEvent(const AnalyticsEvent& event) noexcept {
  try {
    files::appendLine(path_, line(event));
  } catch (const std::exception& error) {
    spdlog::warn("{}: the event {} is not logged: {}", path_.string(), event.name, error.what());
  }
}

}  // namespace pelverine::services

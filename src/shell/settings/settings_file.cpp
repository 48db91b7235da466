// Reads a settings file and hands its text to the parser.
#include "platform/files/read_file.h"
#include "shell/settings/settings.h"

namespace pelverine::settings {

namespace {
// Far above any real settings file; a larger one is a mistake, not settings.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
}  // namespace

SettingsResult loadSettings(const std::filesystem::path& path) {
  auto read = files::readWholeFile(path, kMaxFileBytes);
  if (auto* error = std::get_if<files::ReadError>(&read)) {
    return SettingsError{path.string(), 0, 0, error->reason};
  }
  return parseSettings(std::get<std::string>(read), path.string());
}

}  // namespace pelverine::settings

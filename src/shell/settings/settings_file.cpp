// Reads a settings file from disk and hands its text to the parser.
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "shell/settings/settings.h"

namespace pelverine::settings {

namespace {
// Far above any real settings file; a larger one is a mistake, not settings.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
}  // namespace

SettingsResult loadSettings(const std::filesystem::path& path) {
  const std::string name = path.string();
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return SettingsError{name, 0, 0, fmt::format("cannot read: {}", error.message())};
  if (size > kMaxFileBytes) {
    return SettingsError{
        name, 0, 0,
        fmt::format("the file is {} bytes; settings files are at most {}", size, kMaxFileBytes)};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return SettingsError{name, 0, 0, "cannot open the file"};
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.gcount() != static_cast<std::streamsize>(text.size())) {
    return SettingsError{name, 0, 0, "reading the file failed"};
  }
  return parseSettings(text, name);
}

}  // namespace pelverine::settings

/*
 * Derives from the running program's location and the environment the folders for the packs, the
 * saves and the game services' data, without creating them or checking that they exist.
 */
#include "app/data_paths.h"

#include <cstdlib>
#include <system_error>

namespace pelverine::app {

std::filesystem::path packagesBesideProgram(const std::filesystem::path& program) {
  std::error_code error;
  std::filesystem::path resolved = std::filesystem::canonical("/proc/self/exe", error);
  if (error) {
    resolved = std::filesystem::absolute(program, error);
  }
  // Drops the program's name and its folder: /opt/game/bin/pelverine gives /opt/game/data/packs.
  return resolved.parent_path().parent_path() / "data" / "packs";
}

namespace {

// `name` in $XDG_DATA_HOME, else in ~/.local/share.
std::optional<std::filesystem::path> dataDirectory(const char* name) {
  // A relative or empty value is passed over, so the home folder decides instead.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    return std::filesystem::path(xdg) / name;
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / name;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> defaultSavesDirectory() { return dataDirectory("pelverine"); }

std::optional<std::filesystem::path> defaultGameServicesDirectory() {
  return dataDirectory("pelverine-game-services");
}

}  // namespace pelverine::app

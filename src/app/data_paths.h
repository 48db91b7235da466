#pragma once
// Where the game finds its built-in packs and keeps the player's files.

#include <filesystem>
#include <optional>

namespace pelverine::app {

struct DataPaths {
  std::filesystem::path packages;  // built-in packs, read only
  std::filesystem::path saves;     // the player's progress files
  // The game services' stand-in: the saved games and scores of every
  // profile on this machine, outside each profile's own folder. Empty: the
  // game has no game services.
  std::filesystem::path gameServices;
};

// The built-in packs sit in data/packs beside the program's bin/ folder.
std::filesystem::path packagesBesideProgram(const std::filesystem::path& program);
// $XDG_DATA_HOME/pelverine, else ~/.local/share/pelverine; nullopt without a home.
std::optional<std::filesystem::path> defaultSavesDirectory();
// $XDG_DATA_HOME/pelverine-game-services, else
// ~/.local/share/pelverine-game-services; nullopt without a home.
std::optional<std::filesystem::path> defaultGameServicesDirectory();

}  // namespace pelverine::app

#include "app/game.h"

#include <spdlog/spdlog.h>

#include <array>
#include <system_error>

namespace pelverine::app {
namespace {

// The packs that ship with the game and are opened at start, in load order.
struct BuiltInPack {
  const char* name;
  const char* file;
};
constexpr std::array kStartPacks = {
    BuiltInPack{"shell", "shell.pvpack"},
    BuiltInPack{"level1", "level01.pvpack"},
};

}  // namespace

std::optional<std::string> readSettingsInto(GameOptions& options, const std::string& file) {
  if (file.empty()) {
    return std::nullopt;
  }
  auto loaded = settings::loadSettings(file);
  if (!loaded.ok()) {
    return loaded.error().message();
  }
  options.settings = loaded.settings();
  return std::nullopt;
}

Game::Game(GameOptions options) : options_(std::move(options)) {}

Game::~Game() = default;

runtime::TextureCache::Loader Game::textureLoader() {
  return [this](std::string_view sprite) -> std::optional<runtime::TextureBytes> {
    if (!packs_) {
      return std::nullopt;
    }
    return packs_->spriteBytes(sprite);
  };
}

bool Game::start(HostParts host, std::string& error) {
  std::error_code ignored;
  std::filesystem::create_directories(options_.paths.saves, ignored);

  packs_ = std::make_unique<content::PackShelf>(library_, host.audio);
  for (const auto& pack : kStartPacks) {
    auto added = packs_->addFile(pack.name, options_.paths.packages / pack.file);
    if (!added) {
      error = added.error();
      return false;
    }
  }

  shell_ = std::make_unique<shell::ShellRoot>(
      shell::ShellServices{host.stage, library_, host.scheduler, host.audio});
  runtime::Lifecycle lifecycle;
  lifecycle.onBack = [this] { shell_->backKey(); };
  lifecycle.onDeactivate = [this] { shell_->deActivate(); };
  lifecycle.onActivate = [this] { shell_->Activate(); };
  // The loop saves through onDeactivate before it reports the quit.
  lifecycle.onQuit = [] { spdlog::info("the game ends"); };
  host.loop.setLifecycle(std::move(lifecycle));
  return shell_->launch(error);
}

}  // namespace pelverine::app

#include "app/game.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <array>
#include <memory>
#include <system_error>
#include <variant>

#include "framework/hints/level_hints.h"

namespace pelverine::app {
namespace {

// The packs that ship with the game and are opened at start, in load order.
struct BuiltInPack {
  const char* name;
  const char* file;
};
// A level's tables inside its pack, under data/.
constexpr const char* kLevelProfileFile = "level.yaml";
constexpr std::array kLevelRuleFiles = {"drops.yaml", "clips.yaml", "hints.yaml"};
constexpr const char* kLevelPuzzleFile = "puzzles.yaml";
constexpr const char* kLevelProgressFile = "progress.yaml";
// Level effects play a little below full volume, under the music.
constexpr float kLevelEffectVolume = 0.4f;
// The language texts are shown in until the shell hands the player's choice over.
constexpr const char* kLevelLanguage = "english";
constexpr const char* kUiPack = "ui";

// Only what the first frames show opens at start; a level's packs open with it.
constexpr std::array kStartPacks = {
    BuiltInPack{"shell", "shell.pvpack"},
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
  ranges_ = std::make_unique<host::LevelRanges>(options_.paths.saves);
  hosting_ = std::make_unique<host::LevelHosting>(*ranges_);

  packs_ = std::make_unique<content::PackShelf>(library_, host.audio);
  for (const auto& pack : kStartPacks) {
    auto added = packs_->addFile(pack.name, options_.paths.packages / pack.file);
    if (!added) {
      error = added.error();
      return false;
    }
  }

  shell_ = std::make_unique<shell::ShellRoot>(
      shell::ShellServices{host.stage, library_, host.scheduler, host.audio,
                           [this, host](int number) { return openLevel(host, number); }});
  runtime::Lifecycle lifecycle;
  lifecycle.onBack = [this] { shell_->backKey(); };
  // The level parks its sound and buttons before the shell stores anything,
  // and gets them back once the shell is active again.
  lifecycle.onDeactivate = [this] {
    if (levelFlow_) levelFlow_->removel();
    storeLevel();
    shell_->deActivate();
  };
  lifecycle.onActivate = [this] {
    shell_->Activate();
    if (levelFlow_) levelFlow_->resume();
  };
  // The loop saves through onDeactivate before it reports the quit.
  lifecycle.onQuit = [] { spdlog::info("the game ends"); };
  host.loop.setLifecycle(std::move(lifecycle));
  return shell_->launch(error);
}

bool Game::openLevel(HostParts host, int number) {
  levelFlow_.reset();
  const std::string pack = "level" + std::to_string(number);
  // The shared in-level interface, then the level's own pack.
  const std::string levelFile = fmt::format("level{:02}.pvpack", number);
  for (const auto& [name, file] : {std::pair<std::string, std::string>{kUiPack, "ui.pvpack"},
                                   std::pair<std::string, std::string>{pack, levelFile}}) {
    if (packs_->has(name)) continue;
    if (auto added = packs_->addFile(name, options_.paths.packages / file); !added) {
      spdlog::error("{}", added.error());
      return false;
    }
  }
  framework::LevelSources sources;
  std::vector<std::string> errors;
  auto readData = [&](const std::string& file) -> std::optional<std::string> {
    auto text = packs_->readText(pack, "data/" + file);
    if (!text) {
      errors.push_back(text.error());
      return std::nullopt;
    }
    return text.value();
  };
  if (auto profile = readData(kLevelProfileFile)) {
    sources.profile = {pack + "/" + kLevelProfileFile, *profile};
  }
  for (const char* table : kLevelRuleFiles) {
    if (auto text = readData(table)) sources.rules.push_back({pack + "/" + table, *text});
  }
  // Optional tables: a level without puzzles has no puzzle file.
  // Faults name the file as "level1/puzzles.yaml", without the pack's data/.
  auto optionalSource =
      [&](const std::string& entry,
          const std::string& file) -> std::optional<framework::rules::RuleSource> {
    auto text = packs_->readText(pack, entry);
    if (!text) return std::nullopt;
    return framework::rules::RuleSource{pack + "/" + file, text.value()};
  };
  sources.puzzles = optionalSource("data/" + std::string(kLevelPuzzleFile), kLevelPuzzleFile);
  sources.progress = optionalSource("data/" + std::string(kLevelProgressFile), kLevelProgressFile);
  sources.packManifest = optionalSource("pack.json", "pack.json");
  // The statistics server is not reached yet; its report is logged.
  auto databaseRequest = [](int level, int percent) {
    spdlog::debug("level {} progress {}%", level, percent);
  };
  if (errors.empty()) {
    framework::LevelHostServices services;
    services.audio = &host.audio;
    services.clock = &host.clock;
    // A level's music is named after its pack.
    services.music = pack;
    services.playSound = [&audio = host.audio](std::string_view name) {
      audio.play(name, kLevelEffectVolume, sound::kPlayOnce, 0);
    };
    services.databaseRequest = databaseRequest;
    level_ = framework::LevelRoot::create(sources, library_, host.scheduler,
                                          hosting_->enter(number), services, errors);
  }
  if (!level_) {
    for (const auto& error : errors) spdlog::error("{}", error);
    return false;
  }
  host.stage.addChild(level_->takeControllerClip());

  framework::shared_ui::LevelFlow::Parts parts;
  parts.controller = &level_->gameMc();
  parts.data = &level_->data();
  parts.library = &library_;
  parts.scheduler = &host.scheduler;
  parts.startPlay = [this] { level_->startPlay(); };
  parts.sound = level_->sound();
  framework::shared_ui::FlowSettings settings;
  settings.levelNumber = number;
  framework::shared_ui::LevelHostInterface ui;
  ui.storeRecord = [this](const storage::Map& record) { hosting_->storeData1(record); };
  ui.home = [this] { leaveLevel(); };
  ui.reportProgress = [databaseRequest, number](int percent) { databaseRequest(number, percent); };
  ui.playSound = [&audio = host.audio](std::string_view name) {
    audio.play(name, kLevelEffectVolume, sound::kPlayOnce, 0);
  };
  // The hints live as long as the HUD's button that presses them; the
  // controller only hides their markers while they exist.
  auto hints = std::make_shared<framework::hints::LevelHints>(
      level_->rules(), level_->gameMc(), level_->inventoryView(), host.scheduler,
      framework::hints::HintSettings{number, false},
      framework::hints::DisplayHintArt{&library_, &level_->puzzles(), &host.scheduler});
  level_->gameMc().setHintHider([weak = std::weak_ptr(hints)] {
    if (auto shown = weak.lock()) shown->hideMarkers();
  });
  ui.hint = [hints] { hints->press(); };
  levelFlow_ = std::make_unique<framework::shared_ui::LevelFlow>(parts, settings, levelTexts(pack),
                                                                 std::move(ui));
  level_->gameMc().setMissionsOpener([this] { levelFlow_->finishAll(); });
  level_->progress().setDisplay([this](int) { levelFlow_->showProgress(); });
  levelFlow_->openMenu(hosting_->record());
  return true;
}

void Game::storeLevel() {
  if (level_) hosting_->storeData1(level_->data().record());
}

void Game::leaveLevel() {
  storeLevel();
  // Level select is not there yet: the level's own menu stands in for it.
  if (levelFlow_) levelFlow_->openMenu(hosting_->record());
}

framework::shared_ui::UiTexts Game::levelTexts(const std::string& levelPack) const {
  // A catalogue that is missing or refused is logged and the English shown instead.
  auto read = [this](const std::string& packName) -> std::optional<i18n::Catalogue> {
    const std::string file = std::string("data/") + kLevelLanguage + ".po";
    auto text = packs_->readText(packName, file);
    if (!text) {
      spdlog::warn("{}", text.error());
      return std::nullopt;
    }
    auto parsed = i18n::Catalogue::parse(text.value(), packName + "/" + file);
    if (auto* error = std::get_if<i18n::CatalogueError>(&parsed)) {
      spdlog::error("{}", error->text());
      return std::nullopt;
    }
    return std::get<i18n::Catalogue>(std::move(parsed));
  };
  return framework::shared_ui::UiTexts(kLevelLanguage, read(levelPack), read(kUiPack));
}

}  // namespace pelverine::app

#include "app/game.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <array>
#include <system_error>

#include "host/level_grid.h"
#include "platform/identity/device_id.h"

namespace pelverine::app {
namespace {

// The packs that ship with the game and are opened at start, in load order.
struct BuiltInPack {
  const char* name;
  const char* file;
};
// Only what the first frames show opens at start; a level's packs open with it.
constexpr std::array kStartPacks = {
    BuiltInPack{"shell", "shell.pvpack"},
};

// A built-in level's pack, beside the game's other packs.
std::string levelPackFile(int number) { return fmt::format("level{:02}.pvpack", number); }

// The level server and the key its packs are signed with, from the settings.
host::downloads::ServerConfig serverConfig(const settings::Settings& settings) {
  host::downloads::ServerConfig config;
  config.primary = settings.levelServer.primary.value_or("");
  config.fallback = settings.levelServer.fallback.value_or("");
  config.publicKey = settings.packs.publicKey;
  return config;
}

// The product's name in lower case, the game key when none is set.
constexpr const char* kDefaultGameKey = "pelverine";

// The statistics server and the country lookup from the settings, and the
// device id of this data folder, which every report names.
services::StatsConfig statsConfig(const settings::Settings& settings, std::string deviceId) {
  services::StatsConfig config;
  config.server = settings.statisticsServer.value_or("");
  config.countryLookup = settings.countryLookup.value_or("");
  config.game_Name = settings.identifiers.gameKey.value_or(kDefaultGameKey);
  config.DeviceId = std::move(deviceId);
  return config;
}

// The promotion server, its fallback or its local stand-in, and the pack
// key, from the settings; the module files are cached among the saves.
services::promotion::PromotionConfig promotionConfig(const settings::Settings& settings,
                                                     const std::filesystem::path& saves) {
  services::promotion::PromotionConfig config;
  config.server = settings.promotionServer.value_or("");
  config.fallback = settings.promotionFallback.value_or("");
  config.folder = settings.promotionFolder.value_or("");
  config.publicKey = settings.packs.publicKey;
  config.storage = saves;
  return config;
}

// The new-game campaign's asset store or its local stand-in, and the pack key.
services::promotion::NewGameConfig newGameConfig(const settings::Settings& settings) {
  services::promotion::NewGameConfig config;
  config.server = settings.promotionAssets.value_or("");
  config.folder = settings.promotionAssetsFolder.value_or("");
  config.publicKey = settings.packs.publicKey;
  return config;
}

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

std::filesystem::path databaseFile(const settings::Settings& settings,
                                   const std::filesystem::path& saves) {
  if (settings.referral.databaseFile) return *settings.referral.databaseFile;
  std::filesystem::path folder = saves.lexically_normal();
  if (folder.filename().empty()) folder = folder.parent_path();
  return folder.parent_path() / kDatabaseFile;
}

Game::Game(GameOptions options) : options_(std::move(options)) {}

Game::~Game() = default;

runtime::TextureCache::Loader Game::textureLoader() {
  return [this](std::string_view sprite) -> std::optional<runtime::TextureBytes> {
    // A promotion module's pictures come from the module itself.
    if (promotions_) {
      if (const auto* picture = promotions_->pictureBytes(sprite)) {
        return runtime::TextureBytes{"promotion", std::string(sprite), *picture};
      }
    }
    if (!packs_) {
      return std::nullopt;
    }
    return packs_->spriteBytes(sprite);
  };
}

bool Game::start(HostParts host, std::string& error) {
  std::error_code ignored;
  std::filesystem::create_directories(options_.paths.saves, ignored);
  if (!options_.paths.gameServices.empty()) {
    std::filesystem::create_directories(options_.paths.gameServices, ignored);
  }
  // The main record is read and restored before the range files are opened.
  main_ = std::make_unique<host::MainStorage>(options_.paths.saves);
  balances_ = std::make_unique<economy::Balances>(*main_);
  ranges_ = std::make_unique<host::LevelRanges>(options_.paths.saves);
  hosting_ = std::make_unique<host::LevelHosting>(*ranges_, *main_);

  packs_ = std::make_unique<content::PackShelf>(library_, host.audio);
  packs_->setRemovedListener(
      [&textures = host.textures](std::string_view pack) { textures.dropPack(pack); });
  for (const auto& pack : kStartPacks) {
    auto added = packs_->addFile(pack.name, options_.paths.packages / pack.file);
    if (!added) {
      error = added.error();
      return false;
    }
  }

  host::LevelPageParts pageParts{host.stage,
                                 library_,
                                 *packs_,
                                 host.scheduler,
                                 host.tweener,
                                 host.audio,
                                 host.clock,
                                 *hosting_,
                                 options_.paths.packages,
                                 [this](bool next) { shell_->MainMenu(next); },
                                 [this](int level) {
                                   shell_->shared_object();
                                   // With the option on, the other finished
                                   // levels' downloads go; this one's stays.
                                   if (main_->fields().completed_levels_delete) {
                                     queue_->DeleteFileCheck(level);
                                   }
                                 },
                                 [this] { return balances_->coins(); },
                                 [this] { shell_->levelPlay().showPause(); }};
  pageParts.languages = [this] { shell_->main_langfun(); };
  pageParts.rate = [this] { shell_->complete().rFun(); };
  pageParts.playedAgain = [this] {
    shell_->newRelease().outerfalse();
    shell_->ads().Lplayagnfn();
  };
  pageParts.completePanel = [this](display::Node& art) { shell_->completePanelBuilt(art); };
  pageParts.glitter = [this] { shell_->help().gliteronofffun(shell_->currentLevel()); };
  pageParts.walkthrough = [this] {
    shell_->help().deductWalkthroughCoins1(shell_->currentLevel());
  };
  pageParts.helpButtons = [this] {
    const int level = shell_->currentLevel();
    const shell::LevelHelp& help = shell_->help();
    return framework::shared_ui::HelpButtons{help.glitterOn(level), help.glitterPriceTag(level),
                                             help.walkthroughOffered(level)};
  };
  pageParts.openStore = [this] { shell_->store().earnfun(); };
  pageParts.openStoreAtEnd = [this] { shell_->store().onEarnFunF(); };
  // Both flags read true for on, whatever their names say.
  pageParts.musicOn = [this] { return main_->fields().bgsoundoff; };
  pageParts.effectsOn = [this] { return main_->fields().effectsoundoff; };
  pageParts.databaseRequest = [this](int level, int percent) {
    if (stats_) stats_->DatabaseRequest(level, percent);
  };
  // Hints are the shell's to sell: the level asks it whether one is owned and
  // to charge for one that is not.
  pageParts.hints.owns = [this](std::string_view key) {
    return shell_->hintPanel().hints().owns(key);
  };
  pageParts.hints.charge = [this](const framework::hints::HintRequest& request,
                                  std::function<void(bool)> answer) {
    shell_->hintPanel().hints().deductHint1PuzzleCoins(std::move(answer), request.number,
                                                       request.kind);
  };
  pageParts.hintPrice = [this] { return shell_->hintPanel().hints().currentPrice(); };
  page_ = std::make_unique<host::LevelPage>(std::move(pageParts));
  page_->setLanguage(main_->fields().languge);
  stored_ = std::make_unique<content::StoredPacks>(options_.paths.saves);
  server_ = std::make_unique<host::downloads::LevelServer>(serverConfig(options_.settings),
                                                           host.http, *stored_, host.scheduler);
  downloads_ = std::make_unique<host::downloads::LevelDownloads>(*server_, *main_);
  queue_ = std::make_unique<host::downloads::DownloadQueue>(*downloads_, *main_);
  bulk_ = std::make_unique<host::downloads::BulkDownloads>(*downloads_, *queue_, *main_);
  loading_ = std::make_unique<host::LevelLoading>(*page_, *main_, host.scheduler, downloads_.get());

  shell::LevelDoor door;
  door.available = [this](int number) { return levelAvailable(number); };
  door.load = [this](int number, host::LevelLoading::Report report) {
    loading_->start(number, std::move(report));
  };
  door.retry = [this](int number, host::LevelLoading::Report report) {
    loading_->retry(number, std::move(report));
  };
  door.abandon = [this] { loading_->abandon(); };
  door.close = [this] { page_->close(); };
  door.store = [this] { page_->store(); };
  door.hosted.loaded = [this] { return page_->level() != nullptr; };
  door.hosted.stepLabel = [this] {
    return page_->level() != nullptr ? page_->level()->gameMc().currentLabel() : std::string();
  };
  door.hosted.sounseting = [this] {
    if (auto* flow = page_->flow()) flow->sounseting();
  };
  door.hosted.hideHints = [this] {
    if (auto* hints = page_->hints()) hints->hideMarkers();
  };
  door.hosted.refreshCoins = [this] {
    if (auto* flow = page_->flow()) flow->updateCoins();
  };
  door.queue = queue_.get();
  door.bulk = bulk_.get();
  // The level parks its sound and buttons and stores its record when the
  // shell goes to the background, and gets them back at the resume popup.
  door.sleep = [this] { page_->sleep(); };
  door.wake = [this] { page_->wake(); };
  door.loadSharedInterface = [this] { return page_->openUiPack(); };
  door.requestVersionList = [this] { downloads_->levelVersionCheckFun(); };
  door.requestReleasedCount = [this] { downloads_->online_level_Game(); };
  door.showLevel = [this](bool shown) { page_->setShown(shown); };
  door.setLanguage = [this](const std::string& language) { page_->setLanguage(language); };
  door.showGlitter = [this](bool on) { return page_->showGlitter(on); };
  runtime::MainLoop& loop = host.loop;
  stats_ = std::make_unique<services::StatsServer>(
      &host.http,
      statsConfig(options_.settings, identity::readOrCreateDeviceId(options_.paths.saves)));
  // No analytics platform exists on the desktop: the events go to a log.
  analytics_ = std::make_unique<services::LocalAnalyticsLog>(options_.paths.saves);
  const time::WallClock& calendar =
      host.deviceClock != nullptr ? *host.deviceClock : systemCalendar_;
  serverClock_ = std::make_unique<services::ServerClock>(
      &host.http, options_.settings.serverClock.value_or(""), host.scheduler, calendar);
  daily_ = std::make_unique<economy::DailyReward>(economy::DailyReward::Services{
      *main_, *balances_, host.scheduler, calendar, [this] { return chance_.next(); },
      [this](services::ServerClock::Answer answer) { serverClock_->ask(std::move(answer)); }});
  monitor_ = std::make_unique<services::ConnectivityMonitor>(
      &host.http, host.scheduler, options_.settings.connectivityProbe.value_or(""));
  // No database, install referrer or share sheet exists on the desktop:
  // a file shared by the machine's data folders, the launch option and the
  // clipboard stand in for them.
  database_ = std::make_unique<services::referral::LocalDatabase>(
      host.scheduler, databaseFile(options_.settings, options_.paths.saves));
  referrer_ =
      std::make_unique<services::referral::LocalInstallReferrer>(host.scheduler, options_.referrer);
  share_ = std::make_unique<services::LocalShare>(host.scheduler, host.copyText);
  shell::ShellServices services{host.stage,
                                library_,
                                *packs_,
                                host.scheduler,
                                host.audio,
                                host.tweener,
                                *main_,
                                std::move(door),
                                options_.settings,
                                host.links,
                                *balances_,
                                [&loop] { loop.quit(); },
                                stats_.get(),
                                analytics_.get(),
                                calendar,
                                [this] { return chance_.next(); },
                                daily_.get(),
                                monitor_.get(),
                                database_.get(),
                                referrer_.get(),
                                share_.get(),
                                identity::readOrCreateInstallationId(options_.paths.saves),
                                ranges_.get(),
                                options_.paths.saves,
                                options_.paths.gameServices};
  promotions_ = std::make_unique<services::promotion::PromotionModules>(
      &host.http, host.scheduler, promotionConfig(options_.settings, options_.paths.saves));
  services.promotions = promotions_.get();
  newGame_ = std::make_unique<services::promotion::NewGamePromotion>(
      &host.http, host.scheduler, host.clock, newGameConfig(options_.settings));
  services.newGame = newGame_.get();
  shell_ = std::make_unique<shell::ShellRoot>(std::move(services));
  host::downloads::DownloadReports reports;
  reports.pageLevel = [this](int level, host::downloads::Source source) {
    if (source == host::downloads::Source::Fallback) {
      shell_->analytics().logGameCLOUDserver(level);
    } else {
      shell_->analytics().logGameQUORVANEserver(level);
    }
  };
  reports.queuedLevel = [this](int level) { shell_->analytics().logLeveldownload(level); };
  reports.group = [this](int group) { shell_->analytics().logLevelbulkdownload(group); };
  downloads_->setReports(std::move(reports));
  runtime::Lifecycle lifecycle;
  lifecycle.onBack = [this] { shell_->backKey(); };
  lifecycle.onDeactivate = [this] { shell_->deActivate(); };
  lifecycle.onActivate = [this] { shell_->Activate(); };
  // The loop saves through onDeactivate before it reports the quit.
  lifecycle.onQuit = [] { spdlog::info("the game ends"); };
  host.loop.setLifecycle(std::move(lifecycle));
  return shell_->launch(error);
}

bool Game::openLevel(int number) { return page_ != nullptr && page_->open(number); }

bool Game::levelAvailable(int number) const {
  // Every level past the built-in ones is opened from the level server.
  if (number > host::kBuiltInLevels && number <= host::kLastLevel) return true;
  if (!host::builtIn(number)) return false;
  std::error_code ignored;
  return std::filesystem::exists(options_.paths.packages / levelPackFile(number), ignored);
}

}  // namespace pelverine::app

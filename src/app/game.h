#pragma once
// The game assembled on a host: its packs, its shell and their wiring. The
// window program and the play-test driver build exactly this, so tests play
// the real game.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/data_paths.h"
#include "economy/balances.h"
#include "host/downloads/bulk_downloads.h"
#include "host/downloads/download_queue.h"
#include "host/downloads/level_downloads.h"
#include "host/level_hosting.h"
#include "host/level_loading.h"
#include "host/level_page.h"
#include "host/record/level_ranges.h"
#include "host/record/main_storage.h"
#include "platform/content/pack_shelf.h"
#include "platform/content/stored_packs.h"
#include "platform/display/clip_library.h"
#include "platform/display/stage.h"
#include "platform/http/http_client.h"
#include "platform/links/link_opener.h"
#include "platform/random/uniform_source.h"
#include "platform/runtime/main_loop.h"
#include "platform/runtime/texture_cache.h"
#include "platform/sound/audio.h"
#include "platform/time/scheduler.h"
#include "platform/time/wall_clock.h"
#include "services/analytics/local_analytics_log.h"
#include "services/connectivity/connectivity_monitor.h"
#include "services/promotion/new_game_promotion.h"
#include "services/promotion/promotion_modules.h"
#include "services/referral/install_referrer.h"
#include "services/referral/local_database.h"
#include "services/server_clock.h"
#include "services/share/share_service.h"
#include "services/stats_server.h"
#include "shell/settings/settings.h"
#include "shell/shell_root.h"

namespace pelverine::app {

// The pieces of a host the game runs on.
struct HostParts {
  display::Stage& stage;
  time::Scheduler& scheduler;
  display::Tweener& tweener;
  sound::Audio& audio;
  runtime::TextureCache& textures;
  runtime::MainLoop& loop;
  const time::Clock& clock;  // the host's time, for what must know how long things ran
  http::HttpClient& http;
  // Opens the links and the support mail the player asks for; null opens nothing.
  links::LinkOpener* links = nullptr;
  // The device's calendar; null: the system's.
  const time::WallClock* deviceClock = nullptr;
  // Puts text on the desktop's clipboard, for the share sheet's stand-in;
  // without it nothing can be shared.
  std::function<bool(const std::string& text)> copyText;
};

struct GameOptions {
  DataPaths paths;
  settings::Settings settings;
  std::uint64_t seed = 0;  // every random choice of the game derives from it
  // The invite link the game was started from (`--referrer`), which stands
  // in for the store's install referrer; none after an ordinary install.
  std::optional<std::string> referrer;
};

// The realtime database's file of the data folder `saves`: the setting's,
// else the file beside the folder, shared by every data folder there.
inline constexpr const char* kDatabaseFile = "pelverine-database.json";
std::filesystem::path databaseFile(const settings::Settings& settings,
                                   const std::filesystem::path& saves);

// Reads the settings file named on a command line into `options` (nothing
// when `file` is empty). Returns the error, "file:line:column: reason", when
// the file is bad: a bad setting stops the start.
std::optional<std::string> readSettingsInto(GameOptions& options, const std::string& file);

class Game {
 public:
  explicit Game(GameOptions options);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Reads pictures through this game's packs; give it to the host before
  // start(). Until then it finds nothing.
  runtime::TextureCache::Loader textureLoader();

  // Opens the built-in packs, connects the host's lifecycle and runs the
  // shell's launch. False with `error` when a built-in pack is missing or bad.
  bool start(HostParts host, std::string& error);

  shell::ShellRoot& shell() { return *shell_; }
  // The player's progress record and the fields restored from it.
  host::MainStorage& mainStorage() { return *main_; }
  economy::Balances& balances() { return *balances_; }
  const host::CompletedLevels& completedLevels() const { return main_->fields().completed; }
  // Opens level `number` in place of the open one and shows its menu, as the
  // shell does; false when it cannot be opened (the faults are logged).
  bool openLevel(int number);
  // The level being played, or null.
  framework::LevelRoot* level() { return page_ ? page_->level() : nullptr; }
  // Changes whenever a level is built anew (see LevelPage::builds).
  std::uint64_t levelBuilds() const { return page_ ? page_->builds() : 0; }
  // The level's menu, HUD and panels, or null.
  framework::shared_ui::LevelFlow* levelFlow() { return page_ ? page_->flow() : nullptr; }
  // The open level's hints, or null.
  framework::hints::LevelHints* levelHints() { return page_ ? page_->hints() : nullptr; }
  const GameOptions& options() const { return options_; }
  // Whether level `number` can be opened: built in with its pack there, or
  // one of the levels the level server provides.
  bool levelAvailable(int number) const;
  // The pictures and clips of the opened packs, for tools that draw from them.
  display::ClipLibrary& library() { return library_; }

 private:
  GameOptions options_;
  // Every random choice of the game, drawn in the order the seed fixes.
  random::UniformSource chance_{options_.seed};
  display::ClipLibrary library_;
  std::unique_ptr<content::PackShelf> packs_;
  // The daily reward on the server clock, with the calendar and the random
  // draws it needs; it outlives the shell, whose daily panel shows it. The
  // system's calendar stands in when the host has none, for the shell's spin
  // wheel too.
  time::SystemWallClock systemCalendar_;
  std::unique_ptr<services::ServerClock> serverClock_;
  std::unique_ptr<economy::DailyReward> daily_;
  // Outlives the shell, whose promotion host points into its modules.
  std::unique_ptr<services::promotion::PromotionModules> promotions_;
  std::unique_ptr<services::promotion::NewGamePromotion> newGame_;
  std::unique_ptr<shell::ShellRoot> shell_;
  // The player's progress record, then the levels' saved records and the
  // open level's; read at start in this order.
  std::unique_ptr<host::MainStorage> main_;
  std::unique_ptr<economy::Balances> balances_;
  std::unique_ptr<host::LevelRanges> ranges_;
  std::unique_ptr<host::LevelHosting> hosting_;
  std::unique_ptr<host::LevelPage> page_;
  // The downloaded levels' packs and the server they come from.
  std::unique_ptr<content::StoredPacks> stored_;
  std::unique_ptr<host::downloads::LevelServer> server_;
  std::unique_ptr<host::downloads::LevelDownloads> downloads_;
  std::unique_ptr<host::downloads::DownloadQueue> queue_;
  std::unique_ptr<host::downloads::BulkDownloads> bulk_;
  std::unique_ptr<host::LevelLoading> loading_;
  // The statistics reports and the country lookup the start-up sends.
  std::unique_ptr<services::StatsServer> stats_;
  // The analytics events' local log in the player's data folder.
  std::unique_ptr<services::LocalAnalyticsLog> analytics_;
  // Probes the connectivity probe's address; with none set it never reports.
  std::unique_ptr<services::ConnectivityMonitor> monitor_;
  // The referral rewards' stand-ins: the shared database file, the launch
  // option's referrer and the clipboard's share. They go before the shell,
  // their pending answers with them; the database writes at its end what it
  // was asked to write on disconnecting.
  std::unique_ptr<services::referral::LocalDatabase> database_;
  std::unique_ptr<services::referral::LocalInstallReferrer> referrer_;
  std::unique_ptr<services::LocalShare> share_;
};

}  // namespace pelverine::app

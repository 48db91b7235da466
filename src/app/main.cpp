// The game in a desktop window.

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/game.h"
#include "platform/random/uniform_source.h"
#include "platform/runtime/memory_policy.h"
#include "platform/sdl/sdl_host.h"
#include "platform/time/clock.h"

namespace {

// Returned for a bad settings file or when no saves folder can be found; errors in the options
// themselves leave through CLI11 with its own exit codes.
constexpr int kUsageError = 2;
constexpr int kStartFailed = 1;

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): a fault ends the game with the library's message
int main(int argc, char** argv) {
  using namespace pelverine;
  // The host gets a pointer to this clock, so it is declared first and destroyed last.
  const time::SteadyClock programClock;
  runtime::returnLargeBlocksToTheSystem();

  CLI::App cli{"Pelverine: an escape-the-room game."};
  std::string dataDir;
  std::string settingsFile;
  int width = 1280;
  int height = 720;
  std::string gameServicesDir;
  bool verbose = false;
  cli.add_option("--data-dir", dataDir,
                 "Where saves are kept (default: $XDG_DATA_HOME/pelverine or "
                 "~/.local/share/pelverine)");
  cli.add_option("--game-services-dir", gameServicesDir,
                 "Where the local game services keep every profile's saved games and scores "
                 "(default: $XDG_DATA_HOME/pelverine-game-services or "
                 "~/.local/share/pelverine-game-services)");
  cli.add_option("--settings", settingsFile,
                 "YAML file of hosts, keys, links and identifiers (default: none; "
                 "the game then contacts nobody)");
  std::string referrer;
  cli.add_option("--referrer", referrer,
                 "The invite link the game is installed from, as a store would hand it on "
                 "(default: none)");
  cli.add_option("--width", width, "Window width in pixels")->check(CLI::Range(320, 7680));
  cli.add_option("--height", height, "Window height in pixels")->check(CLI::Range(180, 4320));
  cli.add_flag("--verbose", verbose, "Log more");
  // This macro returns from main on a parse error and also after --help, so nothing below runs
  // then.
  CLI11_PARSE(cli, argc, argv);
  spdlog::set_level(verbose ? spdlog::level::debug : spdlog::level::info);

  app::GameOptions options;
  // With no --settings the name is empty, nothing is read and the default settings stay.
  if (auto bad = app::readSettingsInto(options, settingsFile)) {
    std::fprintf(stderr, "%s\n", bad->c_str());
    return kUsageError;
  }
  if (!dataDir.empty()) {
    options.paths.saves = dataDir;
  } else if (auto saves = app::defaultSavesDirectory()) {
    options.paths.saves = *saves;
  } else {
    std::fprintf(stderr, "no home directory: give --data-dir\n");
    return kUsageError;
  }
  // Unlike the saves folder this one may stay empty: without a home folder the game starts with no
  // game services.
  if (!gameServicesDir.empty()) {
    options.paths.gameServices = gameServicesDir;
  } else if (auto shared = app::defaultGameServicesDirectory()) {
    options.paths.gameServices = *shared;
  }
  // argv[0] counts only when /proc/self/exe cannot be resolved.
  options.paths.packages = app::packagesBesideProgram(argv[0]);
  if (!referrer.empty()) options.referrer = referrer;
  // Each run of the game plays its chances afresh.
  options.seed = random::freshSeed();

  // The seed and paths must be set by now: the constructor seeds the game's random source from
  // them, and `options` is moved from afterwards.
  auto game = std::make_unique<app::Game>(std::move(options));
  sdl::SdlHostOptions hostOptions;
  hostOptions.windowWidth = width;
  hostOptions.windowHeight = height;
  // The loader keeps a pointer to the game and looks up its packs at each call, so it can be
  // handed over before start() has opened any.
  hostOptions.textureLoader = game->textureLoader();
  hostOptions.programClock = &programClock;
  std::string error;
  links::SystemLinkOpener linkOpener;
  auto host = sdl::SdlHost::create(std::move(hostOptions), error);
  if (!host) {
    std::fprintf(stderr, "cannot open the window: %s\n", error.c_str());
    return kStartFailed;
  }
  // The values follow the order of HostParts' fields. The null is the device clock, which makes
  // the game use the system's calendar. The clipboard function refers to `host` itself, so the
  // host has to stay in place while the game can share text.
  if (!game->start({host->stage(), host->scheduler(), host->tweener(), host->audio(),
                    host->textures(), host->loop(), host->clock(), host->http(), &linkOpener,
                    nullptr, [&host](const std::string& text) { return host->copyText(text); }},
                   error)) {
    std::fprintf(stderr, "cannot start: %s\n", error.c_str());
    return kStartFailed;
  }
  host->run();
  // The game holds on to nodes of the host's stage, so it goes first.
  game.reset();
  host.reset();
  return 0;
}

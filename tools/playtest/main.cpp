// Plays scripted taps and drags on the real game without a window.

#include <fmt/format.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

#include "app/data_paths.h"
#include "playtest/bench.h"
#include "playtest/cli.h"
#include "playtest/driver.h"
#include "playtest/explore.h"
#include "playtest/sheet.h"
#include "shell/settings/settings.h"

namespace {

using namespace pelverine;

constexpr int kFailed = 1;
constexpr int kUsageError = 2;

// A fresh folder for saves, so a run never touches the player's own files;
// it is removed when the run ends.
class FreshSaves {
 public:
  FreshSaves() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelverine-playtest-XXXXXX");
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~FreshSaves() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  FreshSaves(const FreshSaves&) = delete;
  FreshSaves& operator=(const FreshSaves&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::optional<std::string> readText(const std::string& file) {
  std::ostringstream all;
  if (file == "-") {
    all << std::cin.rdbuf();
    return all.str();
  }
  std::ifstream in(file);
  if (!in) return std::nullopt;
  all << in.rdbuf();
  return all.str();
}

// A command and the script it came from, for error messages.
struct Step {
  std::string name;
  playtest::Command command;
};

// Included scripts may include others, this deep; a script that includes
// itself stops here instead of reading for ever.
constexpr int kMaxIncludeDepth = 4;

// Reads a script and, in their place, the scripts it includes, so that a typo
// anywhere is reported before anything plays. `name` is what errors quote.
bool readScript(const std::string& file, const std::string& name, int depth,
                std::vector<Step>& steps) {
  auto text = readText(file);
  if (!text) {
    std::fprintf(stderr, "%s: cannot read the script\n", name.c_str());
    return false;
  }
  auto parsed = playtest::parseScript(*text);
  if (auto* bad = std::get_if<playtest::ScriptError>(&parsed)) {
    std::fprintf(stderr, "%s:%d: %s\n", name.c_str(), bad->line, bad->reason.c_str());
    return false;
  }
  for (auto& command : std::get<std::vector<playtest::Command>>(parsed)) {
    const auto* include = std::get_if<playtest::Include>(&command.action);
    if (include == nullptr) {
      steps.push_back({name, std::move(command)});
      continue;
    }
    if (depth >= kMaxIncludeDepth) {
      std::fprintf(stderr, "%s:%d: includes nest deeper than %d\n", name.c_str(), command.line,
                   kMaxIncludeDepth);
      return false;
    }
    const std::filesystem::path base =
        file == "-" ? std::filesystem::path() : std::filesystem::path(file).parent_path();
    const std::string included = (base / include->file).string();
    if (!readScript(included, included, depth + 1, steps)) return false;
  }
  return true;
}

// Reads and plays a script; `name` is what errors quote.
int playScript(playtest::Driver& driver, const std::string& file, const std::string& name) {
  std::vector<Step> steps;
  if (!readScript(file, name, 0, steps)) return kUsageError;
  std::string error;
  if (!driver.start(error)) {
    std::fprintf(stderr, "cannot start the game: %s\n", error.c_str());
    return kFailed;
  }
  for (const auto& [script, command] : steps) {
    if (!driver.run(command, std::cout, error)) {
      std::fprintf(stderr, "%s:%d: %s: %s\n", script.c_str(), command.line, command.text.c_str(),
                   error.c_str());
      return kFailed;
    }
  }
  return 0;
}

int measure(playtest::Driver& driver, const playtest::BenchRun& settings,
            const std::filesystem::path& levelsDir) {
  std::string error;
  const std::filesystem::path walk =
      levelsDir / fmt::format("level{:02}", settings.level) / "playtests" / "bench.yaml";
  if (!playtest::runBench(driver, settings, walk, std::cout, error)) {
    std::fprintf(stderr, "bench: %s\n", error.c_str());
    return kFailed;
  }
  return 0;
}

int drawSheet(playtest::Driver& driver, int level, const std::filesystem::path& dir) {
  std::string error;
  if (!driver.start(error)) {
    std::fprintf(stderr, "cannot start the game: %s\n", error.c_str());
    return kFailed;
  }
  std::vector<std::string> written;
  if (!playtest::writeSheet(driver, level, dir, written, error)) {
    std::fprintf(stderr, "%s: %s\n", dir.string().c_str(), error.c_str());
    return kFailed;
  }
  std::printf("%zu pictures and index.html in %s\n", written.size(), dir.string().c_str());
  return 0;
}

// Plays the explorer's runs; a failing run's script goes to standard output
// or the file asked for, and what broke to standard error.
int exploreLevel(playtest::Driver& driver, const std::filesystem::path& saves,
                 const playtest::ExploreRun& run, std::uint64_t seed) {
  playtest::ExploreSettings settings;
  settings.level = run.level;
  settings.runs = run.runs;
  settings.seed = seed;
  // A long pass tells how far it has come, on standard error.
  constexpr int kRunsBetweenNotes = 100;
  settings.finished = [](int number) {
    if (number % kRunsBetweenNotes == 0) std::fprintf(stderr, "%d runs done\n", number);
  };
  const auto failure = playtest::explore(driver, saves, settings);
  if (!failure) {
    std::printf("%d runs of level %d from seed %llu: no fault found\n", run.runs, run.level,
                static_cast<unsigned long long>(seed));
    return 0;
  }
  std::fprintf(stderr, "run %d of seed %llu: %s\n", failure->run,
               static_cast<unsigned long long>(seed), failure->reason.c_str());
  if (run.failureFile.empty()) {
    std::fputs(failure->script.c_str(), stdout);
  } else {
    std::ofstream out(run.failureFile);
    out << failure->script;
    if (!out.flush()) {
      std::fprintf(stderr, "%s: cannot write the failing script\n", run.failureFile.c_str());
    }
  }
  return kFailed;
}

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): a fault ends the tool with the library's message
int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  auto parsed = playtest::parseCommandLine(arguments);
  if (auto* exit = std::get_if<playtest::CliExit>(&parsed)) {
    std::fputs(exit->text.c_str(), exit->code == 0 ? stdout : stderr);
    return exit->code;
  }
  const auto& invocation = std::get<playtest::Invocation>(parsed);
  // Standard output carries what the commands print (states, scripts), so
  // the game's log goes to standard error.
  spdlog::set_default_logger(spdlog::stderr_logger_st("playtest"));
  spdlog::set_level(spdlog::level::warn);

  app::GameOptions options;
  options.seed = invocation.seed;
  if (!invocation.referrer.empty()) options.referrer = invocation.referrer;
  if (auto bad = app::readSettingsInto(options, invocation.settingsFile)) {
    std::fprintf(stderr, "%s\n", bad->c_str());
    return kUsageError;
  }
  // A walkthrough starts fresh and a sheet leaves the saved game alone, so
  // only a script plays on the folder it is given.
  const auto* script = std::get_if<playtest::ScriptRun>(&invocation.run);
  FreshSaves fresh;
  const bool ownFolder = script != nullptr && !invocation.dataDir.empty();
  options.paths.saves = ownFolder ? std::filesystem::path(invocation.dataDir) : fresh.path();
  if (options.paths.saves.empty()) {
    std::fprintf(stderr, "cannot make a temporary folder for saves\n");
    return kFailed;
  }
  options.paths.packages = app::packagesBesideProgram(argv[0]);
  options.paths.gameServices = invocation.gameServicesDir;
  const std::filesystem::path packages = options.paths.packages;
  playtest::Driver driver(std::move(options));

  if (script != nullptr) {
    return playScript(driver, script->file, script->file == "-" ? "<stdin>" : script->file);
  }
  if (const auto* bench = std::get_if<playtest::BenchRun>(&invocation.run)) {
    return measure(driver, *bench, invocation.levelsDir);
  }
  const int level = std::visit(
      [](const auto& run) {
        using Run = std::decay_t<decltype(run)>;
        if constexpr (std::is_same_v<Run, playtest::ScriptRun> ||
                      std::is_same_v<Run, playtest::BenchRun>) {
          return 0;
        } else {
          return run.level;
        }
      },
      invocation.run);
  // Only a level whose pack the build baked can be opened.
  const std::string pack = fmt::format("level{:02}.pvpack", level);
  if (!std::filesystem::is_regular_file(packages / pack)) {
    std::fprintf(stderr, "level %d cannot be opened: the build baked no %s\n", level, pack.c_str());
    return kUsageError;
  }
  if (const auto* sheet = std::get_if<playtest::SheetRun>(&invocation.run)) {
    return drawSheet(driver, sheet->level, sheet->dir);
  }
  if (const auto* explore = std::get_if<playtest::ExploreRun>(&invocation.run)) {
    return exploreLevel(driver, fresh.path(), *explore, invocation.seed);
  }
  const std::string walkthrough = playtest::walkthroughOf(invocation.levelsDir, level).string();
  return playScript(driver, walkthrough, walkthrough);
}

// Plays scripted taps and drags on the real game without a window.

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/data_paths.h"
#include "playtest/driver.h"
#include "shell/settings/settings.h"

namespace {

constexpr int kFailed = 1;
constexpr int kUsageError = 2;

// A fresh folder for saves, so a run never touches the player's own files.
std::filesystem::path freshSavesDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pelverine-playtest-XXXXXX");
  if (mkdtemp(pattern.data()) == nullptr) {
    return {};
  }
  return pattern;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pelverine;

  CLI::App cli{"Plays the game on the headless host from a script of taps and drags."};
  cli.require_subcommand(1);
  std::string dataDir;
  std::string settingsFile;
  std::uint64_t seed = 1;
  cli.add_option("--data-dir", dataDir, "Where saves are kept (default: a fresh temporary folder)");
  cli.add_option("--settings", settingsFile, "YAML settings file (default: none)");
  cli.add_option("--seed", seed, "Seed for every random choice of the game");

  auto* script = cli.add_subcommand("script", "Run a script: one command per line");
  std::string scriptFile;
  script->add_option("FILE", scriptFile, "The script, or - for standard input")->required();
  script->footer(
      "Commands:\n"
      "  tap NAME | tap X Y        tap an element (through real hit testing) or a point\n"
      "  drag FROM TO              drag between elements or points (X Y)\n"
      "  wait MS                   let virtual time pass\n"
      "  back                      press the back key\n"
      "  background | resume       the application loses or regains focus\n"
      "  restart                   start again as after a kill (nothing is saved)\n"
      "  shot FILE.png             save a picture of the stage\n"
      "  state                     print one line of JSON describing the game\n"
      "Lines starting with # are comments.");
  CLI11_PARSE(cli, argc, argv);
  spdlog::set_level(spdlog::level::warn);

  std::string text;
  const std::string scriptName = scriptFile == "-" ? "<stdin>" : scriptFile;
  if (scriptFile == "-") {
    std::ostringstream all;
    all << std::cin.rdbuf();
    text = all.str();
  } else {
    std::ifstream in(scriptFile);
    if (!in) {
      std::fprintf(stderr, "%s: cannot read the script\n", scriptName.c_str());
      return kUsageError;
    }
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
  }
  auto parsed = playtest::parseScript(text);
  if (auto* bad = std::get_if<playtest::ScriptError>(&parsed)) {
    std::fprintf(stderr, "%s:%d: %s\n", scriptName.c_str(), bad->line, bad->reason.c_str());
    return kUsageError;
  }

  app::GameOptions options;
  options.seed = seed;
  if (auto bad = app::readSettingsInto(options, settingsFile)) {
    std::fprintf(stderr, "%s\n", bad->c_str());
    return kUsageError;
  }
  options.paths.saves = dataDir.empty() ? freshSavesDirectory() : std::filesystem::path(dataDir);
  if (options.paths.saves.empty()) {
    std::fprintf(stderr, "cannot make a temporary folder for saves\n");
    return kFailed;
  }
  options.paths.packages = app::packagesBesideProgram(argv[0]);

  playtest::Driver driver(std::move(options));
  std::string error;
  if (!driver.start(error)) {
    std::fprintf(stderr, "cannot start the game: %s\n", error.c_str());
    return kFailed;
  }
  for (const auto& command : std::get<std::vector<playtest::Command>>(parsed)) {
    if (!driver.run(command, std::cout, error)) {
      std::fprintf(stderr, "%s:%d: %s: %s\n", scriptName.c_str(), command.line,
                   command.text.c_str(), error.c_str());
      return kFailed;
    }
  }
  return 0;
}

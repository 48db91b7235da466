/*
 * Turns the command line into either a run to carry out or an exit code with text to print.
 * Options are first declared and bound to variables, then one parse fills those variables, and
 * last the subcommand that was used decides which run goes into the result. Nothing is played or
 * printed here, and no file is opened. The variables bound to options must stay alive and in place
 * until the parse is over.
 */
#include "playtest/cli.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <sstream>

namespace pelverine::playtest {
namespace {

// Help text alone: changing a line here does not change what a script accepts.
constexpr const char* kCommandsHelp =
    "Commands:\n"
    "  tap NAME | tap X Y        tap an element (through real hit testing) or a point\n"
    "  drag FROM TO              drag between elements or points (X Y)\n"
    "  wait MS                   let virtual time pass\n"
    "  back                      press the back key\n"
    "  background | resume       the application loses or regains focus\n"
    "  restart                   start again as after a kill (nothing is saved)\n"
    "  shot FILE.png             save a picture of the stage\n"
    "  state                     print one line of JSON describing the game\n"
    "  include FILE              play the script FILE (beside this one) first\n"
    "  menu N                    from a first start to level N's menu, as a player goes\n"
    "Lines starting with # are comments.";

}  // namespace

// Expects the arguments without the program's name, which would otherwise be read as an argument
// itself.
std::variant<Invocation, CliExit> parseCommandLine(const std::vector<std::string>& arguments) {
  Invocation invocation;
  CLI::App cli{"Plays the game on the headless host from a script of taps and drags."};
  // Exactly one subcommand must be given. The choice of run at the end relies on this, as its last
  // branch takes explore for granted.
  cli.require_subcommand(1);
  cli.add_option("--data-dir", invocation.dataDir,
                 "Where saves are kept (default: a fresh temporary folder)");
  cli.add_option("--game-services-dir", invocation.gameServicesDir,
                 "Where the local game services keep every profile's saved games and scores "
                 "(default: none, and no game services)");
  cli.add_option("--settings", invocation.settingsFile, "YAML settings file (default: none)");
  cli.add_option("--referrer", invocation.referrer,
                 "The invite link the game is installed from (default: none)");
  cli.add_option("--seed", invocation.seed, "Seed for every random choice of the game");
  cli.add_option("--levels", invocation.levelsDir,
                 "The folder of the levels' sources, holding levelNN/walkthrough.txt")
      ->capture_default_str();

  auto* script = cli.add_subcommand("script", "Run a script: one command per line");
  // A "-" is passed on as it stands; whoever runs the script has to read standard input for it.
  std::string scriptFile;
  script->add_option("FILE", scriptFile, "The script, or - for standard input")->required();
  script->footer(kCommandsHelp);

  auto* solve = cli.add_subcommand("solve", "Play a level's walkthrough from a fresh start");
  // The 0 never reaches a run: N is required, and the range check accepts 1 to kLevelCount, both
  // ends included.
  int solveLevel = 0;
  solve->add_option("N", solveLevel, "The level")->required()->check(CLI::Range(1, kLevelCount));

  auto* sheet = cli.add_subcommand(
      "sheet",
      "Write a picture of every scene of a level, at rest and opened, and of every hint card, "
      "and an index.html");
  int sheetLevel = 0;
  std::string sheetDir;
  sheet->add_option("N", sheetLevel, "The level")->required()->check(CLI::Range(1, kLevelCount));
  sheet->add_option("DIR", sheetDir, "The folder the pictures go to")->required();

  auto* bench = cli.add_subcommand(
      "bench",
      "Measure scene changes, level loads, dragging, saving and memory on a level in wall time, "
      "and print the figures as JSON");
  // The values it starts with are the defaults: an option not given leaves its field alone, and
  // capture_default_str shows that value in the help.
  BenchRun benchRun;
  bench->add_option("--level", benchRun.level, "The level measured")
      ->check(CLI::Range(1, kLevelCount))
      ->capture_default_str();
  bench->add_option("--rounds", benchRun.rounds, "Walks of the route of scene changes")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  // The count includes the first load, so 5 means one opening from the shell and four in its
  // place, and 1 leaves no repeated loads to time.
  bench->add_option("--loads", benchRun.loads, "Loads of the level, the first included")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  bench->add_option("--saves", benchRun.saves, "Saves, each on going to the background")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();

  auto* explore = cli.add_subcommand(
      "explore",
      "Play a level at random (wrong taps and drops, puzzles solved without their clues, leaving "
      "mid-animation, saving and restarting), then by the hint button alone to its end, "
      "checking the level after every command; a failing run's script replays it");
  ExploreRun exploreRun;
  explore->add_option("N", exploreRun.level, "The level")
      ->required()
      ->check(CLI::Range(1, kLevelCount));
  explore->add_option("--runs", exploreRun.runs, "How many runs")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  // Bound to the same field as the general --seed, so `--seed 7 explore 3` and `explore 3 --seed
  // 7` both set the game's seed.
  explore->add_option("--seed", invocation.seed,
                      "The game's seed and the root of the runs' choices");
  explore->add_option("--failure", exploreRun.failureFile,
                      "Write a failing run's script here instead of to standard output");

  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  // For example, "solve", "3" is handed over as "3", "solve", since this overload reads from the
  // back of the vector. In the given order the level would come before its subcommand.
  try {
    cli.parse(reversed);
  } catch (const CLI::ParseError& error) {
    // A request for help arrives here as an exception too, with exit code 0. The library writes
    // help to the first stream and errors to the second; catching both in strings leaves the
    // printing to the caller.
    std::ostringstream out;
    std::ostringstream err;
    const int code = cli.exit(error, out, err);
    return CliExit{code, out.str() + err.str()};
  }
  // The locals are copied into the run here, after the parse, because before it they hold just
  // their starting values.
  if (script->parsed()) {
    invocation.run = ScriptRun{scriptFile};
  } else if (solve->parsed()) {
    invocation.run = SolveRun{solveLevel};
  } else if (sheet->parsed()) {
    invocation.run = SheetRun{sheetLevel, sheetDir};
  } else if (bench->parsed()) {
    invocation.run = benchRun;
  } else {
    invocation.run = exploreRun;
  }
  return invocation;
}

std::filesystem::path walkthroughOf(const std::filesystem::path& levelsDir, int level) {
  // Pads the number to two digits: level 3 gives level03/walkthrough.txt and level 12 gives
  // level12/walkthrough.txt. The path is only put together, so the file need not exist.
  return levelsDir / fmt::format("level{:02}", level) / "walkthrough.txt";
}

}  // namespace pelverine::playtest

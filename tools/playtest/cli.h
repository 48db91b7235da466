#pragma once
// The play-test program's command line: which of its commands runs, on what,
// read before anything starts so that a mistake is reported at once.

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace pelverine::playtest {

// Plays a script file ("-" for standard input).
struct ScriptRun {
  std::string file;
};
// Plays a level's walkthrough, found under the levels folder.
struct SolveRun {
  int level = 0;
};
// Writes a contact sheet of a level's scenes and hint cards into a folder.
struct SheetRun {
  int level = 0;
  std::filesystem::path dir;
};

// Measures the game's work in wall time and prints the figures as JSON. The
// counts are enough for a steady 95th percentile and a memory trend.
struct BenchRun {
  int level = 1;    // the level measured
  int rounds = 30;  // walks of the route of scene changes
  int loads = 100;  // loads of the level, the first included; memory is read
                    // after the first, the tenth and the last
  int saves = 50;   // times the game goes to the background and saves
};

// Plays a level at random and then by its hints, `runs` times.
struct ExploreRun {
  int level = 0;
  int runs = 1;
  std::string failureFile;  // empty: a failing run's script goes to standard output
};

struct Invocation {
  std::variant<ScriptRun, SolveRun, SheetRun, BenchRun, ExploreRun> run;
  std::string dataDir;  // empty: a fresh temporary folder
  // The local game services' shared folder; empty: no game services.
  std::string gameServicesDir;
  std::string settingsFile;
  std::string referrer;                        // the invite link the game starts from; empty: none
  std::filesystem::path levelsDir = "levels";  // where levelNN/walkthrough.txt lives
  std::uint64_t seed = 1;
};

// What to do instead of running: print `text` (help or a usage error) and
// exit with `code`.
struct CliExit {
  int code = 0;
  std::string text;
};

// Levels are numbered from 1 to this.
inline constexpr int kLevelCount = 10;

std::variant<Invocation, CliExit> parseCommandLine(const std::vector<std::string>& arguments);

// The walkthrough of `level` under `levelsDir`: levelNN/walkthrough.txt.
std::filesystem::path walkthroughOf(const std::filesystem::path& levelsDir, int level);

}  // namespace pelverine::playtest

// The play-test program's command line: each command's form, and the
// mistakes it refuses before the game starts.

#include <gtest/gtest.h>

#include "playtest/cli.h"

namespace pelverine::playtest {
namespace {

// Feeds argument lists to parseCommandLine, whose result holds either an Invocation or a CliExit.
// Accepted forms go through this helper, which records a refusal as a failure and returns a
// default Invocation, since a fatal assertion can't be used in a function that returns a value.
// Refused forms are checked on the CliExit directly.
Invocation parseOk(const std::vector<std::string>& arguments) {
  auto parsed = parseCommandLine(arguments);
  if (auto* exit = std::get_if<CliExit>(&parsed)) {
    ADD_FAILURE() << "refused: " << exit->text;
    return {};
  }
  return std::get<Invocation>(parsed);
}

TEST(PlaytestCommandLine, ReadsEachCommandsForm) {
  const auto script = parseOk({"--seed", "7", "script", "road.txt"});
  EXPECT_EQ(std::get<ScriptRun>(script.run).file, "road.txt");
  EXPECT_EQ(script.seed, 7u);

  const auto solve = parseOk({"--levels", "here/levels", "solve", "3"});
  EXPECT_EQ(std::get<SolveRun>(solve.run).level, 3);
  // The level number is padded to two digits in the folder name: 3 gives level03.
  EXPECT_EQ(walkthroughOf(solve.levelsDir, 3), "here/levels/level03/walkthrough.txt");

  const auto sheet = parseOk({"sheet", "1", "pictures"});
  EXPECT_EQ(std::get<SheetRun>(sheet.run).level, 1);
  EXPECT_EQ(std::get<SheetRun>(sheet.run).dir, "pictures");

  const auto bench =
      std::get<BenchRun>(parseOk({"bench", "--rounds", "5", "--saves", "2", "--level", "3"}).run);
  EXPECT_EQ(bench.level, 3);
  EXPECT_EQ(bench.rounds, 5);
  // Compared with a default BenchRun, so the default can change without touching this test.
  EXPECT_EQ(bench.loads, BenchRun{}.loads);
  EXPECT_EQ(bench.saves, 2);

  // Here --seed follows the command, while the script case above puts it first; both places must
  // work.
  const auto explore = parseOk({"explore", "1", "--runs", "20", "--seed", "5", "--failure", "f"});
  EXPECT_EQ(std::get<ExploreRun>(explore.run).level, 1);
  EXPECT_EQ(std::get<ExploreRun>(explore.run).runs, 20);
  EXPECT_EQ(std::get<ExploreRun>(explore.run).failureFile, "f");
  EXPECT_EQ(explore.seed, 5u);
  EXPECT_EQ(std::get<ExploreRun>(parseOk({"explore", "2"}).run).runs, 1);
}

TEST(PlaytestCommandLine, RefusesMalformedCommands) {
  // Covers missing, extra and non-numeric words, an unknown command, and numbers just out of
  // range: levels 0 and 11, and counts of 0. A bare level after bench is refused too, as bench
  // takes it through --level.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"solve"},
      {"solve", "one"},
      {"solve", "0"},
      {"solve", "11"},
      {"solve", "1", "extra"},
      {"sheet", "1"},
      {"sheet", "x", "pictures"},
      {"script"},
      {"bench", "--loads", "0"},
      {"bench", "1"},
      {"bench", "--level", "11"},
      {"explore"},
      {"explore", "1", "--runs", "0"},
      {"fly"},
  };
  for (const auto& arguments : cases) {
    auto parsed = parseCommandLine(arguments);
    const auto* exit = std::get_if<CliExit>(&parsed);
    std::string shown;
    for (const auto& word : arguments) shown += word + " ";
    // Fatal, because the next checks dereference the pointer.
    ASSERT_NE(exit, nullptr) << shown;
    EXPECT_NE(exit->code, 0) << shown;
    EXPECT_FALSE(exit->text.empty()) << shown;
  }
}

}  // namespace
}  // namespace pelverine::playtest

// The play-test script parser: what it accepts, and where it points at mistakes.

#include <gtest/gtest.h>

#include "playtest/script.h"

namespace pelverine::playtest {
namespace {

// Unwraps a parse that is expected to succeed. EXPECT does not stop the test, so a script that
// fails to parse is recorded as a failure and comes back as an empty list; callers therefore
// assert the size before they index.
std::vector<Command> parseOk(std::string_view text) {
  auto parsed = parseScript(text);
  EXPECT_TRUE(std::holds_alternative<std::vector<Command>>(parsed));
  if (auto* commands = std::get_if<std::vector<Command>>(&parsed)) {
    return *commands;
  }
  return {};
}

TEST(PlaytestScript, ReadsEveryCommandWithItsLine) {
  auto commands = parseOk(
      "# a comment\n"
      "tap zoom1\n"
      "\n"
      "tap 640 360.5\n"
      "drag object3 zm2\n"
      "drag 10 20 zm2\n"
      "wait 500\r\n"
      "back\nbackground\nresume\nrestart\nshot out.png\nstate\ninclude road.txt");
  ASSERT_EQ(commands.size(), 12u);

  EXPECT_EQ(commands[0].line, 2);
  const auto& tapName = std::get<Tap>(commands[0].action);
  EXPECT_EQ(tapName.target.name, "zoom1");

  const auto& tapPoint = std::get<Tap>(commands[1].action);
  EXPECT_EQ(commands[1].line, 4);
  EXPECT_FALSE(tapPoint.target.name.has_value());
  EXPECT_DOUBLE_EQ(tapPoint.target.x, 640);
  EXPECT_DOUBLE_EQ(tapPoint.target.y, 360.5);

  // From "drag 10 20 zm2": two numbers make the start a point, and the word after them is the
  // end's name.
  const auto& mixed = std::get<Drag>(commands[3].action);
  EXPECT_FALSE(mixed.from.name.has_value());
  EXPECT_EQ(mixed.to.name, "zm2");

  EXPECT_EQ(std::get<Wait>(commands[4].action).ms, 500);
  EXPECT_TRUE(std::holds_alternative<Restart>(commands[8].action));
  EXPECT_EQ(std::get<Shot>(commands[9].action).file, "out.png");
  EXPECT_TRUE(std::holds_alternative<State>(commands[10].action));
  EXPECT_EQ(std::get<Include>(commands[11].action).file, "road.txt");
}

// `menu N` is the road from a first start to a level's menu: its taps and
// waits, each carrying the line it was written on.
TEST(PlaytestScript, MenuStandsForTheWayToALevelsMenu) {
  // The one menu line becomes seven commands, at indexes 1 to 7, between the two states: 1 + 7 + 1
  // = 9.
  auto commands = parseOk("state\nmenu 3\nstate");
  ASSERT_EQ(commands.size(), 9u);
  std::vector<std::string> road;
  for (std::size_t i = 1; i < 8; ++i) {
    EXPECT_EQ(commands[i].line, 2);
    EXPECT_EQ(commands[i].text, "menu 3");
    if (const auto* tap = std::get_if<Tap>(&commands[i].action)) {
      // A tap on a point has no name; "?" makes it show up as a mismatch in the comparison below.
      road.push_back(tap->target.name.value_or("?"));
    } else {
      // Whatever is not a tap must be a wait, or std::get throws and the test fails.
      road.push_back(std::to_string(std::get<Wait>(commands[i].action).ms));
    }
  }
  EXPECT_EQ(road, (std::vector<std::string>{"7100", "Titlecontinue", "200", "play_mc", "200", "L3",
                                            "4200"}));
  EXPECT_EQ(commands[8].line, 3);
}

TEST(PlaytestScript, PointsAtTheFirstBadLine) {
  struct Case {
    const char* text;
    int line;
    const char* reason;
  };
  const Case cases[] = {
      {"tap", 1, "usage: tap"},
      {"tap 12", 1, "usage: tap"},
      {"tap a b", 1, "usage: tap"},
      {"state\ndrag a", 2, "usage: drag"},
      {"wait -5", 1, "usage: wait"},
      {"wait soon", 1, "usage: wait"},
      {"back now", 1, "takes no arguments"},
      {"\n\nfly away", 3, "unknown command 'fly'"},
      {"shot", 1, "usage: shot"},
      {"include a.txt b.txt", 1, "usage: include"},
      {"menu", 1, "usage: menu"},
      {"state\nmenu 0", 2, "usage: menu"},
      {"menu two", 1, "usage: menu"},
  };
  for (const auto& testCase : cases) {
    auto parsed = parseScript(testCase.text);
    const auto* error = std::get_if<ScriptError>(&parsed);
    // Fatal, because the pointer is dereferenced next; a script that parses after all ends the
    // test here, and later cases do not run.
    ASSERT_NE(error, nullptr) << testCase.text;
    EXPECT_EQ(error->line, testCase.line) << testCase.text;
    // Matches a part of the reason, so the wording around it may change.
    EXPECT_NE(error->reason.find(testCase.reason), std::string::npos)
        << testCase.text << " gave: " << error->reason;
  }
}

}  // namespace
}  // namespace pelverine::playtest

#pragma once
// The play-test script language: one command per line, parsed before anything
// runs so that a typo is reported with its line and nothing is half-played.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pelverine::playtest {

// A place on the stage: an element by name (or '/'-separated path), or a point.
struct Target {
  std::optional<std::string> name;
  double x = 0;
  double y = 0;
};

struct Tap {
  Target target;
};
struct Drag {
  Target from;
  Target to;
};
struct Wait {
  std::int64_t ms = 0;
};
struct Back {};
struct Background {};
struct Resume {};
struct Restart {};
struct Shot {
  std::string file;
};
struct State {};
// Plays another script first: a long road to a place is written once and
// shared by the scripts that start from there. The file lies beside the
// script that names it.
struct Include {
  std::string file;
};

using Action =
    std::variant<Tap, Drag, Wait, Back, Background, Resume, Restart, Shot, State, Include>;

struct Command {
  int line = 0;  // 1-based line of the script, for error messages
  std::string text;
  Action action;
};

struct ScriptError {
  int line = 0;
  std::string reason;
};

// Parses a whole script. Blank lines and lines starting with '#' are skipped.
// `menu N` stands for the taps and waits from a first start to level N's menu,
// each a command of that line.
std::variant<std::vector<Command>, ScriptError> parseScript(std::string_view text);

}  // namespace pelverine::playtest

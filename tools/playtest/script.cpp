/*
 * Turns the text of a play-test script into a flat list of commands, or into the first error with
 * its line number. parseScript cuts the text into lines and words, skips blanks and comments, and
 * hands the words to parseAction, which checks them against the form of their verb. `menu` is
 * handled in parseScript itself, because it yields several commands where parseAction yields one
 * action. Nothing is played or opened here: an Include only carries its file name for the caller
 * to follow.
 */
#include "playtest/script.h"

#include <charconv>
#include <sstream>

namespace pelverine::playtest {
namespace {

// Any run of whitespace separates words and there is no quoting, so a name or file with a space in
// it cannot be written as one argument.
std::vector<std::string> splitWords(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream stream{std::string(line)};
  std::string word;
  while (stream >> word) {
    words.push_back(word);
  }
  return words;
}

template <typename Number>
std::optional<Number> parseNumber(std::string_view text) {
  Number value{};
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // The number must fill the whole word: "12px" stops at the p and is refused, as is a value too
  // large for the type.
  if (error != std::errc{} || stop != end) {
    return std::nullopt;
  }
  return value;
}

// Reads one target starting at words[index]: "X Y" (two numbers) or a name.
// Advances index past what it used.
std::optional<Target> readTarget(const std::vector<std::string>& words, std::size_t& index) {
  if (index >= words.size()) {
    return std::nullopt;
  }
  // A point is tried before a name, so an element whose name reads as a number cannot be targeted
  // by it.
  auto x = parseNumber<double>(words[index]);
  if (x && index + 1 < words.size()) {
    if (auto y = parseNumber<double>(words[index + 1])) {
      index += 2;
      return Target{std::nullopt, *x, *y};
    }
  }
  if (x) {
    return std::nullopt;  // a lone number is neither a point nor a name
  }
  return Target{words[index++], 0, 0};
}

// `menu N`: the way from a first start to level N's own menu, as a player
// goes: the maker's logo and the start-up chain after it (ending on the
// language screen), the language screen's confirm (English kept), the title's
// Play, level N's headstone on the grid and the game page's loader. Most
// play-tests and every walkthrough start with it.
constexpr std::int64_t kLogoAndStartUpMs = 7100;
constexpr std::int64_t kScreenChangeMs = 200;
constexpr std::int64_t kLevelLoaderMs = 4200;

// Expects a level of 1 or above, which parseScript checks. For level 3 it gives seven actions, the
// last tap on "L3", with 11700 ms of waiting in all.
std::vector<Action> wayToMenu(int level) {
  auto tapOn = [](std::string name) { return Tap{Target{std::move(name), 0, 0}}; };
  return {Wait{kLogoAndStartUpMs}, tapOn("Titlecontinue"), Wait{kScreenChangeMs},
          tapOn("play_mc"),        Wait{kScreenChangeMs},  tapOn("L" + std::to_string(level)),
          Wait{kLevelLoaderMs}};
}

std::variant<Action, std::string> parseAction(const std::vector<std::string>& words) {
  const std::string& verb = words.front();
  const std::size_t count = words.size();
  auto noArguments = [&](Action action) -> std::variant<Action, std::string> {
    // The count includes the verb, so 1 means it stands alone.
    if (count != 1) {
      return verb + " takes no arguments";
    }
    return action;
  };

  if (verb == "tap") {
    std::size_t index = 1;
    auto target = readTarget(words, index);
    // Leftover words are an error: "tap 10 20 30" leaves the index at 3 while the count is 4.
    if (!target || index != count) {
      return std::string("usage: tap NAME | tap X Y");
    }
    return Tap{*target};
  }
  if (verb == "drag") {
    std::size_t index = 1;
    // The shared index lets the two forms mix: in "drag key 120 80" the name moves it to 2 and the
    // point to 4.
    auto from = readTarget(words, index);
    auto to = from ? readTarget(words, index) : std::nullopt;
    if (!from || !to || index != count) {
      return std::string("usage: drag FROM TO, each a NAME or X Y");
    }
    return Drag{*from, *to};
  }
  if (verb == "wait") {
    auto ms = count == 2 ? parseNumber<std::int64_t>(words[1]) : std::nullopt;
    if (!ms || *ms < 0) {
      return std::string("usage: wait MS (a whole number of milliseconds, not negative)");
    }
    return Wait{*ms};
  }
  if (verb == "shot") {
    if (count != 2) {
      return std::string("usage: shot FILE.png");
    }
    return Shot{words[1]};
  }
  if (verb == "include") {
    if (count != 2) {
      return std::string("usage: include FILE (a script beside this one)");
    }
    return Include{words[1]};
  }
  if (verb == "back") return noArguments(Back{});
  if (verb == "background") return noArguments(Background{});
  if (verb == "resume") return noArguments(Resume{});
  if (verb == "restart") return noArguments(Restart{});
  if (verb == "state") return noArguments(State{});
  return "unknown command '" + verb +
         "' (commands: tap, drag, wait, back, background, resume, restart, shot, state, include, "
         "menu)";
}

}  // namespace

std::variant<std::vector<Command>, ScriptError> parseScript(std::string_view text) {
  std::vector<Command> commands;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    std::string_view line = text.substr(start, end - start);
    ++lineNumber;
    start = end + 1;
    // The command keeps this line as its text, so a Windows line ending is cut off before it can
    // reach an error message.
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    auto words = splitWords(line);
    if (words.empty() || words.front().starts_with('#')) {
      if (end == text.size()) break;
      continue;
    }
    if (words.front() == "menu") {
      auto level = words.size() == 2 ? parseNumber<int>(words[1]) : std::nullopt;
      if (!level || *level < 1) {
        return ScriptError{lineNumber, "usage: menu N (a level's number, 1 or above)"};
      }
      // Each step carries the line number and text of the `menu` line, so a failure in any of them
      // points there.
      for (Action& action : wayToMenu(*level)) {
        commands.push_back(Command{lineNumber, std::string(line), std::move(action)});
      }
      if (end == text.size()) break;
      continue;
    }
    auto parsed = parseAction(words);
    if (auto* reason = std::get_if<std::string>(&parsed)) {
      return ScriptError{lineNumber, *reason};
    }
    commands.push_back(Command{lineNumber, std::string(line), std::get<Action>(parsed)});
    if (end == text.size()) break;
  }
  return commands;
}

}  // namespace pelverine::playtest

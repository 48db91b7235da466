// What the level hint tests share: a level's own hint file loaded from the
// source tree, flags written in the levels' shorthand, and the hint a scene
// gives described in one line.

#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fake_host.h"
#include "framework/rules/loader.h"
#include "framework/rules/runner.h"

namespace pelverine::framework::rules::testing_support {

// "t1 c7 p5" -> obj_taken1 Clue7_saw puzzlesolved5.
inline std::set<std::string, std::less<>> flagsOf(const std::string& shorthand) {
  const std::map<char, std::pair<std::string, std::string>> names = {{'t', {"obj_taken", ""}},
                                                                     {'h', {"obj_hit", ""}},
                                                                     {'p', {"puzzlesolved", ""}},
                                                                     {'o', {"open", ""}},
                                                                     {'c', {"Clue", "_saw"}}};
  std::set<std::string, std::less<>> flags;
  std::istringstream words(shorthand);
  for (std::string word; words >> word;) {
    const auto& [prefix, suffix] = names.at(word[0]);
    std::string flag = prefix;
    flag += word.substr(1);
    flag += suffix;
    flags.insert(flag);
  }
  return flags;
}

inline std::string describe(const Hint& hint, std::optional<int> path) {
  std::string text;
  if (hint.move == Hint::Move::Go) text = "go " + hint.moveTo + ", ";
  if (hint.move == Hint::Move::Close) text = "close, ";
  switch (hint.kind) {
    case Hint::Kind::Scene:
      text += "scene " + hint.scene + "/" + std::to_string(hint.number);
      break;
    case Hint::Kind::Card:
      text += "card " + std::to_string(hint.number);
      break;
    case Hint::Kind::Item:
      text += "item " + std::to_string(hint.number);
      if (path) text += " path " + std::to_string(*path);
      break;
    case Hint::Kind::Nav:
      text += "nav " + std::to_string(hint.number);
      break;
    case Hint::Kind::Leave:
      text += "leave";
      break;
  }
  return text + (hint.marked ? " marked" : "");
}

// One row of a level's hint table: in SCENE with FLAGS (shorthand), the
// items in SLOTS and the clips at the steps CLIPS, the hint given.
struct HintCase {
  const char* scene;
  const char* flags;
  std::map<int, int> slots;  // icon -> slot
  std::map<std::string, int, std::less<>> clips;
  const char* hint;
};

class LevelHints : public ::testing::Test {
 protected:
  // Checks every row of `cases` in turn.
  template <std::size_t N>
  void expectHints(const HintCase (&cases)[N]) {
    for (const HintCase& c : cases) {
      host.flags = flagsOf(c.flags);
      host.slots = c.slots;
      host.clips = c.clips;
      EXPECT_EQ(hintIn(c.scene), c.hint) << c.scene << " with " << c.flags;
    }
  }

  // Loads LEVEL/hints.yaml from the source tree, failing on any rule error.
  void load(const std::string& level) {
    const std::string path = std::string(PELVERINE_LEVELS_DIR) + "/" + level + "/hints.yaml";
    std::ifstream file(path);
    ASSERT_TRUE(file) << path;
    std::ostringstream text;
    text << file.rdbuf();
    LoadResult loaded = loadRules({{level + "/hints.yaml", text.str()}});
    for (const RuleError& error : loaded.errors) ADD_FAILURE() << error.text();
    rules = std::move(loaded.rules);
  }
  // The hint the scene gives, with the drag path it draws where it would be
  // presented: after a "go", in the scene it goes to.
  std::string hintIn(const std::string& scene) {
    host.scene = scene;
    RuleRunner runner(rules, host);
    const auto chosen = runner.chooseHint();
    if (!chosen) return "none";
    std::optional<int> path;
    if (chosen->hint.kind == Hint::Kind::Item) {
      if (chosen->hint.move == Hint::Move::Go) host.scene = chosen->hint.moveTo;
      path = runner.dragPath(chosen->hint.number);
    }
    return describe(chosen->hint, path);
  }

  time::ManualClock clock;
  time::Scheduler scheduler{clock};
  std::vector<std::string> log;
  testing::FakeHost host{scheduler, log};
  LevelRules rules;
};

}  // namespace pelverine::framework::rules::testing_support

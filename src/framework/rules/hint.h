#pragma once
// Hint rules: per scene, an ordered list of condition -> hint, and the drag
// paths that an inventory hint may draw.

#include <optional>
#include <string>
#include <vector>

#include "framework/rules/condition.h"

namespace pelverine::framework::rules {

// What a fired hint rule shows.
struct Hint {
  enum class Kind { Scene, Card, Item, Nav, Leave };
  // A change of view made first. Back leaves for the room of the last scene
  // hint chosen, or, before any, for the scene an inspect view was opened from.
  enum class Move { None, Go, Close, Back };

  Kind kind = Kind::Leave;
  std::string scene;        // Scene: the room to show; Go: where to go first
  int number = 0;           // marker step, card, icon or navigation step
  std::optional<int> path;  // Item: a drag path chosen by the rule itself
  Move move = Move::None;
  std::string moveTo;   // Go: the scene label
  bool marked = false;  // also sets the navigation mark

  bool operator==(const Hint&) const = default;
};

// One entry of a hint list: a rule, or the inclusion of a shared run.
// Loading replaces every inclusion by copies of the rules it stands for, so
// the lists and runs of loaded rules hold rules only.
struct HintRule {
  Condition condition;
  Hint hint;
  std::string include;  // non-empty: this entry stands for the named run
  // An inclusion may take only rules first..last of the run (counted from 1
  // over the run's rules, a run it includes counting as its own rules; 0 and
  // 0 take all of it), leave out some of them, give some item hints the Back
  // move, and hold only while its guard holds.
  int firstRule = 0;
  int lastRule = 0;
  std::vector<int> without;
  std::vector<int> back;
  std::optional<Condition> includeIf;
  int line = 0;
  std::string file;
};

using HintList = std::vector<HintRule>;

// A row of the drag-path table: in one of these scenes, for this icon, while
// the condition holds, the inventory hint draws this path step.
struct DragPath {
  std::vector<std::string> scenes;
  int icon = 0;
  std::optional<Condition> condition;
  int step = 0;
  bool end = false;  // the path ends in a mark at its point; else hand and beads only
  int line = 0;
  std::string file;
};

}  // namespace pelverine::framework::rules

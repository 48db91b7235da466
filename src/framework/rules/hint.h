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
  enum class Move { None, Go, Close };  // a change of view made first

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
struct HintRule {
  Condition condition;
  Hint hint;
  std::string include;  // non-empty: this entry stands for the named run
  // An inclusion may take only rules first..last of the run (counted from 1;
  // 0 and 0 take all of it) and only while its guard holds.
  int firstRule = 0;
  int lastRule = 0;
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

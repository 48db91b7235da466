#pragma once
// Conditions of the rule language: a small tree of and, or, not over atoms
// that read the level's state.

#include <string>
#include <vector>

namespace pelverine::framework::rules {

// A parsed condition. Leaves test one fact of the level; inner nodes combine
// them. Named conditions stay references so that their definitions are
// written once and checked for cycles at load.
struct Condition {
  enum class Kind {
    Always,      // `else`
    Flag,        // name: the flag is set
    Holds,       // a: the inventory holds icon a
    ClipAt,      // name: clip path, a: step
    SceneIs,     // name: the shown scene's label
    IconBefore,  // a lies in an earlier slot than b
    Named,       // name: a level's named condition
    Not,
    And,
    Or,
  };

  Kind kind = Kind::Always;
  std::string name;
  int a = 0;
  int b = 0;
  std::vector<Condition> parts;  // one for Not, two or more for And and Or
  int line = 0;                  // where it was written

  // Every leaf of the tree, named references included, not expanded.
  template <typename Visit>
  void forEachLeaf(Visit&& visit) const {
    if (kind == Kind::Not || kind == Kind::And || kind == Kind::Or) {
      for (const Condition& part : parts) part.forEachLeaf(visit);
    } else {
      visit(*this);
    }
  }
};

// Expands the flag shorthands: t7, h7, p7, o7 and c7 name obj_taken7,
// obj_hit7, puzzlesolved7, open7 and Clue7_saw; a number may carry one letter,
// so p6a and c11a name puzzlesolved6a and Clue11a_saw. Any other name is
// returned as written.
std::string expandFlagName(const std::string& name);

}  // namespace pelverine::framework::rules

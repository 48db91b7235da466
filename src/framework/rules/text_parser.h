#pragma once
// The one-line notation of the rule tables: conditions, actions, hint rules,
// drop heads and drag-path rows, each read from one string.

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "framework/rules/action.h"
#include "framework/rules/condition.h"
#include "framework/rules/drop.h"
#include "framework/rules/hint.h"

namespace pelverine::framework::rules {

// Raised for text that does not follow the notation; the loader adds file and
// line.
class SyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using NameSet = std::set<std::string, std::less<>>;

// Reads rule text. `named` holds the level's condition names: a bare word in
// a condition is a named condition when it is one of them, else a flag.
class TextParser {
 public:
  explicit TextParser(const NameSet& named) : named_(named) {}

  Condition condition(std::string_view text, int line) const;
  // One action, possibly behind `if COND:` or `after N:`.
  Action action(std::string_view text, int line) const;
  // `COND -> HINT`, `else HINT` or `include NAME [FIRST[-LAST]] [if COND]`.
  HintRule hintRule(std::string_view text, int line) const;
  // `item ICON in SCENE... [if COND] -> path N [end]`
  DragPath dragPath(std::string_view text, int line) const;
  // `drop ICON in SCENE` followed by an alternative's words, or by nothing
  // (`first of`) when alternatives follow as a list. The rule comes back with
  // one alternative when the head carried one.
  DropRule dropHead(std::string_view text, int line) const;
  // `on HIT [gate GATE] sets FLAG [keeps] [if COND]`
  DropAlternative dropAlternative(std::string_view text, int line) const;

  // Guard or delay of a block key: `if COND` or `after N`; the returned
  // action has an empty body.
  Action blockHead(std::string_view text, int line) const;

 private:
  const NameSet& named_;
};

}  // namespace pelverine::framework::rules

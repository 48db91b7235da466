#pragma once
// Runs a level's rules against a host: evaluates conditions, performs
// actions, picks hints and drag paths, and tests drops on a release.

#include <optional>
#include <span>
#include <string_view>

#include "framework/rules/host.h"
#include "framework/rules/level_rules.h"

namespace pelverine::framework::rules {

// A hint chosen by a press of the hint button.
struct ChosenHint {
  Hint hint;
  int line = 0;  // the rule that fired
};

// Binds loaded rules to a host; cheap to make for each event. Both must
// outlive the runner, and the host must drop the delayed actions it was
// handed before either goes.
class RuleRunner {
 public:
  // The sound an applied drop plays.
  static constexpr std::string_view kDropSound = "fit";

  RuleRunner(const LevelRules& rules, RuleHost& host) : rules_(rules), host_(host) {}

  bool holds(const Condition& condition) const;
  void run(const ActionList& actions, TimerOwner owner = {});

  // ---- hooks ----
  void gameStart();
  void clipCreated(std::string_view clip);
  // Runs the hooks of the step by number and, when it has one, by label.
  void clipStep(std::string_view clip, int step, std::string_view label = {});
  void puzzleSolved(int puzzle);
  void pickup(int object, std::string_view phase);  // "before", "after", "landing"

  // The release of a drag of `icon`: tests every drop rule in order (each
  // rule at most one alternative) while the icon is still held, since a rule
  // that applied may have used up its last unit, then the icon's release
  // hook. Returns how many rules applied.
  int release(int icon);

  // The first hint of the shown scene's list whose condition holds (loading
  // has put the rules of its shared runs in place). An item hint for an icon not held is passed
  // over, so a hint never points at an empty slot. None when the scene has
  // no list or no rule holds.
  std::optional<ChosenHint> chooseHint() const;
  // The path step of the first drag-path row for this icon in the shown
  // scene whose condition holds.
  std::optional<int> dragPath(int icon) const;
  // That row itself, or null.
  const DragPath* dragPathRow(int icon) const;

 private:
  bool holdsNamed(std::string_view name) const;
  void runOne(const Action& action, TimerOwner owner);
  const HintRule* firstHint(std::span<const HintRule> list) const;

  const LevelRules& rules_;
  RuleHost& host_;
  mutable int nesting_ = 0;  // depth of named conditions and runs being followed
};

}  // namespace pelverine::framework::rules

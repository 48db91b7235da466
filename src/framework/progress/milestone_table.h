#pragma once
// A level's progress milestones as data: numbered conditions over the level's
// state, and the switches that say at which moments of play progress is
// refreshed. Read from the level's `progress.yaml`.

#include <string>
#include <vector>

#include "framework/rules/condition.h"
#include "framework/rules/error.h"
#include "framework/rules/loader.h"
#include "framework/rules/text_parser.h"
#include "framework/state/data.h"

namespace pelverine::framework::progress {

// The most milestones a level may have: the bar has a hundred steps.
inline constexpr int kMaxMilestones = 100;

// One step of a level's progress: reached once its condition holds at a
// refresh, and from then on counted for as long as the game lasts.
struct Milestone {
  int index = 0;  // 1..N
  rules::Condition condition;
  int line = 0;
};

// Moments of play that refresh progress besides scene changes and the start.
struct RefreshSwitches {
  // A pick-up refreshes after its taken flag is set, so the item counts at
  // the tap; otherwise the refresh comes first and the item counts at landing.
  bool afterFlag = false;
  // A landing pick-up and a unit used up by a drop each refresh.
  bool onLandAndUse = true;
};

struct MilestoneTable {
  std::vector<Milestone> milestones;  // by index, 1..N without gaps
  RefreshSwitches refresh;
};

struct MilestoneTableResult {
  MilestoneTable table;
  std::vector<rules::RuleError> errors;  // sorted; empty when the table is sound
};

// Reads the table. `named` holds the level's named conditions (a bare word
// that is one of them refers to it); every other bare word must be a flag of
// `data`. Faults name the file and line.
MilestoneTableResult readMilestoneTable(const rules::RuleSource& source,
                                        const rules::NameSet& named, const Data& data);

}  // namespace pelverine::framework::progress

#pragma once
// A level's progress: which milestones the player has reached, the percentage
// they make, written to the state store and its record, shown on the HUD and
// reported to the host.

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/progress/milestone_table.h"
#include "framework/rules/condition.h"
#include "framework/state/data.h"
#include "platform/storage/value.h"

namespace pelverine::framework::progress {

// What the progress refresh reaches outside itself. Every member but `holds`
// may be empty.
struct ProgressServices {
  // Whether a condition holds in the level now.
  std::function<bool(const rules::Condition&)> holds;
  // The HUD's bar; it is handed the percentage before the cap, and shows its
  // last step for anything beyond it.
  std::function<void(int percent)> show;
  // The host's progress report for `level`.
  std::function<void(int level, int percent)> databaseRequest;
};

// Counts reached milestones and turns them into the level's percentage. The
// marks only grow while one game lasts: a milestone whose flag is cleared
// later still counts. A new game (the store working on another record) starts
// with no marks, and marks are never saved: after a restore the first refresh
// rebuilds them from the restored flags.
class LevelProgress {
 public:
  // Data's percentage never exceeds this; the record keeps the raw value.
  static constexpr std::int32_t kFullPercent = 100;

  LevelProgress(MilestoneTable table, Data& data, int level, ProgressServices services);

  // Marks every milestone whose condition holds now; never clears a mark.
  void loaderinc();
  // Computes the percentage from the marks and the factor `Data` holds,
  // writes it and the level's own factor through, shows it and reports it.
  // Returns the percentage reported.
  std::int32_t hintloadfun();
  // The progress refresh: loaderinc, then hintloadfun.
  std::int32_t refresh();

  int reached() const;
  const RefreshSwitches& switches() const { return table_.refresh; }

  void setDisplay(std::function<void(int percent)> show) { services_.show = std::move(show); }

 private:
  // Starts the marks over when the store has moved on to another game.
  void followGame();

  MilestoneTable table_;
  Data& data_;
  int level_;
  ProgressServices services_;
  std::vector<bool> marks_;  // by position in the table
  storage::Map game_;        // the record the marks belong to
};

}  // namespace pelverine::framework::progress

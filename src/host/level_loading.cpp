#include "host/level_loading.h"

#include <array>

#include "host/level_lists.h"

namespace pelverine::host {
namespace {

// How far the load is once each step is done: the interface's pack, the
// level's pack, the level built with its menu shown.
constexpr std::array kPercentAfter = {20, 45, 100};
// The gap before each step, long enough for the loop to draw the bar between
// steps (timers due within one run of the loop run together).
constexpr std::int64_t kStepGapMs = 40;

}  // namespace

void LevelLoading::start(int level, Report report) {
  level_ = level;
  stage_ = 0;
  report_ = std::move(report);
  next_ = scheduler_.after(kStepGapMs, [this] { step(); });
}

void LevelLoading::abandon() {
  next_.cancel();
  report_ = {};
}

void LevelLoading::step() {
  bool ok = false;
  switch (stage_) {
    case 0:
      ok = page_.openUiPack();
      break;
    case 1:
      ok = page_.openLevelPack(level_);
      break;
    default:
      ok = page_.build(level_);
      break;
  }
  // The report may start another load, so it is taken before it is called.
  Report report = report_;
  if (!ok) {
    if (report.done) report.done(false);
    return;
  }
  const auto done = static_cast<std::size_t>(stage_);
  if (report.progress) report.progress(kPercentAfter.at(done));
  if (done + 1 < kPercentAfter.size()) {
    ++stage_;
    next_ = scheduler_.after(kStepGapMs, [this] { step(); });
    return;
  }
  handOver();
  if (report.done) report.done(true);
}

void LevelLoading::handOver() {
  MainFields& fields = main_.fields();
  fields.initial_level_loaded = true;
  main_.put("initial_level_loaded", storage::Value::boolean(true));
  addLevelOnce(fields.LevelOpenedArr, level_);
  main_.put("LevelOpenedArr", fields.LevelOpenedArr);
}

}  // namespace pelverine::host

#include "framework/progress/level_progress.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelverine::framework::progress {
namespace {
// The record key of the percentage, which keeps a value above the cap.
constexpr const char* kPcountKey = "pcount";
}  // namespace

LevelProgress::LevelProgress(MilestoneTable table, Data& data, int level, ProgressServices services)
    : table_(std::move(table)),
      data_(data),
      level_(level),
      services_(std::move(services)),
      marks_(table_.milestones.size(), false),
      game_(data_.record()) {}

void LevelProgress::followGame() {
  // Every new game gives the store a new record (after a reset or a
  // play-again), so a record other than the marks' own means their game is over.
  if (data_.record().sameAs(game_)) return;
  game_ = data_.record();
  std::fill(marks_.begin(), marks_.end(), false);
}

void LevelProgress::loaderinc() {
  followGame();
  if (!services_.holds) return;
  for (std::size_t i = 0; i < marks_.size(); ++i) {
    if (!marks_[i] && services_.holds(table_.milestones[i].condition)) marks_[i] = true;
  }
}

int LevelProgress::reached() const {
  return static_cast<int>(std::count(marks_.begin(), marks_.end(), true));
}

std::int32_t LevelProgress::hintloadfun() {
  followGame();
  // The factor in the store is used once: after a reset it is not yet the
  // level's own, and the refresh puts the level's own back for the next one.
  const double product = std::floor(reached() * data_.incval());
  const double bounded =
      std::clamp(product, 0.0, static_cast<double>(std::numeric_limits<std::int32_t>::max()));
  const auto percent = static_cast<std::int32_t>(bounded);
  data_.setPcount(percent);
  data_.setIncval(data_.layout().progressFactor);
  if (services_.show) services_.show(percent);
  const std::int32_t reported = std::min(percent, kFullPercent);
  if (percent > kFullPercent) {
    data_.setPcount(kFullPercent);
    data_.record().set(kPcountKey, storage::Value::integer(percent));
  }
  if (services_.databaseRequest) services_.databaseRequest(level_, reported);
  return reported;
}

std::int32_t LevelProgress::refresh() {
  loaderinc();
  return hintloadfun();
}

}  // namespace pelverine::framework::progress

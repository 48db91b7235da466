#include "host/level_loading.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>

#include "host/level_grid.h"
#include "host/record/level_lists.h"

namespace pelverine::host {
namespace {

// How far the load is once each step is done: the interface's pack, the
// level's pack, the level built with its menu shown.
constexpr int kPercentAfterUiPack = 20;
constexpr int kPercentAfterLevelPack = 45;
constexpr int kFullPercent = 100;
// The gap before each step, long enough for the loop to draw the bar between
// steps (timers due within one run of the loop run together).
constexpr std::int64_t kStepGapMs = 40;

}  // namespace

int percentOf(std::int64_t received, std::int64_t total) {
  const std::int64_t whole = total > 0 ? total : 1;
  const std::int64_t percent = received * kFullPercent / whole;
  return static_cast<int>(std::clamp<std::int64_t>(percent, 1, kFullPercent));
}

void LevelLoading::start(int level, Report report) {
  stop();
  handedOver_ = false;
  level_ = level;
  stage_ = Stage::Search;
  report_ = std::move(report);
  slowNotice_ = true;
  next_ = scheduler_.after(kStepGapMs, [this] { step(); });
}

void LevelLoading::retry(int level, Report report) {
  start(level, std::move(report));
  slowNotice_ = false;
}

void LevelLoading::abandon() {
  stop();
  if (!handedOver_ && level_ != 0 && downloads_ != nullptr) downloads_->DeleteFile(level_);
}

void LevelLoading::stop() {
  next_.cancel();
  slow_.cancel();
  download_ = {};
  report_ = {};
  fromStorage_ = false;
}

void LevelLoading::search() {
  fromStorage_ = false;
  if (builtIn(level_)) {
    stage_ = Stage::UiPack;
    step();
    return;
  }
  if (downloads_ != nullptr && downloads_->stored(level_)) {
    fromStorage_ = true;
    if (slowNotice_) {
      slow_ = scheduler_.after(kSlowLoadMs, [this] {
        if (report_.slow) report_.slow();
      });
    }
    stage_ = Stage::UiPack;
    step();
    return;
  }
  if (downloads_ == nullptr) {
    fail();
    return;
  }
  downloads::LevelServer::Callbacks callbacks;
  callbacks.progress = [this](std::int64_t received, std::int64_t total) {
    if (report_.progress) report_.progress(percentOf(received, total));
  };
  callbacks.done = [this](const downloads::FetchResult& result) { downloaded(result); };
  download_ = downloads_->server().fetch(level_, downloads_->installedVersion(level_),
                                         std::move(callbacks));
}

void LevelLoading::downloaded(const downloads::FetchResult& result) {
  if (result.outcome != downloads::Outcome::Stored) {
    // A pack that could not be written counts as a failure too: the page
    // shows its error instead of searching and downloading again and again.
    fail();
    return;
  }
  spdlog::info("level {} downloaded from the {} server", result.level,
               result.source == downloads::Source::Fallback ? "fallback" : "primary");
  // The search runs again and finds the stored pack, whose load may be slow.
  stage_ = Stage::Search;
  slowNotice_ = true;
  next_ = scheduler_.after(0, [this] { step(); });
  downloads_->raiseVersion(level_, result.version);
  if (const auto& report = downloads_->reports().pageLevel) report(result.level, result.source);
}

bool LevelLoading::openStored() {
  auto reader = downloads_->server().openStored(level_, downloads_->installedVersion(level_));
  if (!reader) {
    spdlog::error("{}", reader.error());
    return false;
  }
  return page_.addLevelPack(level_, std::move(reader).value());
}

void LevelLoading::fail() {
  slow_.cancel();
  fromStorage_ = false;
  // The report may start another load, so it is taken before it is called.
  Report report = std::exchange(report_, {});
  if (report.done) report.done(false);
}

void LevelLoading::step() {
  bool ok = false;
  int percent = 0;
  switch (stage_) {
    case Stage::Search:
      search();
      return;
    case Stage::LevelPack:
      ok = fromStorage_ ? openStored() : page_.openLevelPack(level_);
      percent = kPercentAfterLevelPack;
      break;
    case Stage::UiPack:
      ok = page_.openUiPack();
      percent = kPercentAfterUiPack;
      break;
    case Stage::Build:
      ok = page_.build(level_);
      percent = kFullPercent;
      break;
  }
  if (!ok) {
    fail();
    return;
  }
  if (report_.progress) report_.progress(percent);
  if (stage_ != Stage::Build) {
    stage_ = stage_ == Stage::UiPack ? Stage::LevelPack : Stage::Build;
    next_ = scheduler_.after(kStepGapMs, [this] { step(); });
    return;
  }
  slow_.cancel();
  fromStorage_ = false;
  handedOver_ = true;
  handOver();
  Report report = std::exchange(report_, {});
  if (report.done) report.done(true);
}

void LevelLoading::handOver() {
  MainFields& fields = main_.fields();
  fields.initial_level_loaded = true;
  main_.put("initial_level_loaded", storage::Value::boolean(true));
  addLevelOnce(fields.LevelOpenedArr, level_);
  main_.put("LevelOpenedArr", fields.LevelOpenedArr);
  handOverGlitter(fields);
  if (downloads_ != nullptr) downloads_->CheckNextlevelValidate(level_);
}

void LevelLoading::handOverGlitter(MainFields& fields) {
  // Sparkles follow the level's own choice, whatever the settings switch
  // shows; the first level ever loaded on the installation gets them free.
  fields.glitter_on = holdsLevel(fields.arrGliterEnabled, level_);
  if (!fields.initialGliter_show) {
    fields.glitter_on = true;
    fields.initialGliter_show = true;
    main_.put("initialGliter_show", storage::Value::boolean(true));
    fields.freeGlow = level_;
    main_.put("freeGlow", storage::Value::integer(level_));
    addLevelOnce(fields.arrGliterEnabled, level_);
    main_.put("arrGliterEnabled", fields.arrGliterEnabled);
  }
  // The level takes the choice before its rooms, and with them its markers,
  // are first shown.
  if (framework::LevelRoot* level = page_.level()) level->setGlitter(fields.glitter_on);
}

}  // namespace pelverine::host

#pragma once
// A tiny level for framework tests: a profile, rule tables and scene symbols
// given as text, built into the state store, inventory and controller a level
// has, on a stage driven by a manual clock.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/clips/input_lock.h"
#include "framework/inventory/inventory.h"
#include "framework/level/level_controller.h"
#include "framework/level/profile.h"
#include "framework/rules/loader.h"
#include "framework/state/data.h"
#include "platform/display/clip_library.h"
#include "platform/display/stage.h"
#include "platform/display/tweener.h"
#include "platform/storage/value.h"
#include "platform/time/clock.h"
#include "platform/time/scheduler.h"

namespace pelverine::framework::testing {

// Tests derive from it, call build() in their constructor and declare what
// they add on top (an inventory strip, a hint view) as their own members, so
// those go before the level they hold on to.
class TinyLevel : public ::testing::Test {
 protected:
  // Reads the profile and the rule tables, failing the test on any fault,
  // loads `scenes` (pack.json symbols) into the library and builds the level
  // with an empty record, its inventory rules taken from the profile as a
  // level's are. The controller's clip goes on the stage; no scene shows yet.
  void build(const std::string& profile, const std::string& scenes,
             const std::vector<rules::RuleSource>& tables = {}) {
    auto read = readProfile(profile, "level.yaml");
    EXPECT_TRUE(read.errors.empty()) << (read.errors.empty() ? "" : read.errors.front().text());
    profile_ = std::move(read.profile);
    auto loaded = rules::loadRules(tables);
    EXPECT_TRUE(loaded.errors.empty())
        << (loaded.errors.empty() ? "" : loaded.errors.front().text());
    rules_ = std::move(loaded.rules);
    data_ = std::make_unique<Data>(profile_.data);
    data_->useRecord(record_);
    library_.loadText(scenes, "test");
    inventory_ = std::make_unique<Inventory>(*data_, scheduler_, lock_, profile_.inventory);
    inventory_->rebuild();
    ControllerServices services;
    services.scheduler = &scheduler_;
    services.playSound = [this](std::string_view name) { sounds_.emplace_back(name); };
    controller_ = std::make_unique<LevelController>(profile_, rules_, library_, *data_, *inventory_,
                                                    services);
    stage_.addChild(controller_->takeClip());
  }

  // Moves the clock on and runs what fell due: timers, tweens and the
  // stage's removals.
  void advance(std::int64_t ms) {
    clock_.advance(ms);
    scheduler_.runDue(clock_.nowMs());
    tweener_.update(clock_.nowMs());
    stage_.collectGarbage();
  }
  void tapAt(double x, double y) {
    stage_.pointerDown(x, y, 0);
    stage_.pointerUp(x, y, 0);
    stage_.collectGarbage();
  }

  storage::Map record_;
  LevelProfile profile_;
  rules::LevelRules rules_;
  std::unique_ptr<Data> data_;
  display::ClipLibrary library_;
  time::ManualClock clock_;
  time::Scheduler scheduler_{clock_};
  display::Tweener tweener_{clock_};
  clips::InputLock lock_;
  std::unique_ptr<Inventory> inventory_;
  std::unique_ptr<LevelController> controller_;
  display::Stage stage_;
  std::vector<std::string> sounds_;  // the effects the level played, in order
};

}  // namespace pelverine::framework::testing

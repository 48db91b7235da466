#pragma once
// Loading a built-in level for the game page in steps, one per turn of the
// main loop, so the page can show how far it got; and the hand-over's marks
// in the main record once the level is built.

#include <functional>

#include "host/level_page.h"
#include "host/main_storage.h"
#include "platform/time/scheduler.h"

namespace pelverine::host {

class LevelLoading {
 public:
  // Percent done after each step (0 to 100); then whether the level opened.
  struct Report {
    std::function<void(int percent)> progress;
    std::function<void(bool opened)> done;
  };

  LevelLoading(LevelPage& page, MainStorage& main, time::Scheduler& scheduler)
      : page_(page), main_(main), scheduler_(scheduler) {}

  // Starts loading `level` in place of any load under way. The first step
  // runs on a later turn, never inside this call. A level that opens is
  // marked as loaded once and counted among the opened levels (in the
  // record, written with the next save); one that fails leaves nothing on
  // the stage.
  void start(int level, Report report);
  // Stops a load under way: no further step runs and nothing is reported.
  void abandon();
  bool loading() const { return next_.pending(); }

 private:
  void step();
  void handOver();

  LevelPage& page_;
  MainStorage& main_;
  time::Scheduler& scheduler_;
  int level_ = 0;
  int stage_ = 0;
  Report report_;
  time::TimerHandle next_;
};

}  // namespace pelverine::host

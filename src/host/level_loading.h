#pragma once
// Finding and loading a level for the game page: a built-in level opens from
// the game's packs; a downloaded one from its stored pack, checked again at
// every load; an absent one is first fetched from the level server. Loading
// runs in steps, one per turn of the main loop, so the page can show how far
// it got; the hand-over marks the level in the main record once it is built
// and starts fetching the next level; it also sets the level's glitter.

#include <functional>

#include "host/downloads/level_downloads.h"
#include "host/level_page.h"
#include "host/record/main_storage.h"
#include "platform/time/scheduler.h"

namespace pelverine::host {

// A stored pack's load shows the slow notice after this long.
inline constexpr std::int64_t kSlowLoadMs = 25'000;

class LevelLoading {
 public:
  // Percent done (0 to 100) as the download or the load goes on; the slow
  // notice; then whether the level opened.
  struct Report {
    std::function<void(int percent)> progress;
    std::function<void()> slow;
    std::function<void(bool opened)> done;
  };

  // Without `downloads` only built-in levels can be opened.
  LevelLoading(LevelPage& page, MainStorage& main, time::Scheduler& scheduler,
               downloads::LevelDownloads* downloads)
      : page_(page), main_(main), scheduler_(scheduler), downloads_(downloads) {}

  // Starts finding and loading `level` in place of any load under way. The
  // first step runs on a later turn, never inside this call. A level that
  // opens is marked as loaded once and counted among the opened levels (in
  // the record, written with the next save); one that fails leaves nothing
  // on the stage and reports done(false) once.
  void start(int level, Report report);
  // The retry after a failure: the same load again, without a slow notice
  // for a stored pack, whose timer the first attempt started and its failure
  // stopped. A retry that has to download first arms it for the download's
  // load as a first attempt does.
  void retry(int level, Report report);
  // Home before the hand-over: stops a load or download under way, so no
  // further step runs and nothing is reported, and a downloadable level
  // loses its stored pack (one that failed to load, or whose load was cut
  // short), so the next opening fetches it anew.
  void abandon();
  bool loading() const { return next_.pending() || download_.running(); }

 private:
  enum class Stage { Search, UiPack, LevelPack, Build };

  void stop();
  void step();
  void search();
  bool openStored();
  void downloaded(const downloads::FetchResult& result);
  void fail();
  void handOver();
  // Sets the glitter for the level just built from its own choice.
  void handOverGlitter(MainFields& fields);

  LevelPage& page_;
  MainStorage& main_;
  time::Scheduler& scheduler_;
  downloads::LevelDownloads* downloads_;
  int level_ = 0;
  Stage stage_ = Stage::Search;
  bool fromStorage_ = false;  // the level's pack is the stored download
  bool handedOver_ = false;   // the level opened: Home no longer belongs to the load
  bool slowNotice_ = true;    // a stored pack's load arms the slow notice
  Report report_;
  time::TimerHandle next_;
  time::TimerHandle slow_;
  downloads::Fetch download_;
};

// The percent bar's step for bytes received of a declared total (0 when
// unknown, counted as 1): floor(received / total x 100), within 1 to 100.
int percentOf(std::int64_t received, std::int64_t total);

}  // namespace pelverine::host

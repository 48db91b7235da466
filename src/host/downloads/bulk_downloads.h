#pragma once
// Downloads by groups of levels, from the bulk popup: the groups asked for
// wait in a queue and are fetched one after the other, level by level, in
// the background; a group's stored levels are counted for its row, and a
// whole group's packs can be deleted. Progress is never touched.

#include <array>
#include <functional>
#include <vector>

#include "host/downloads/download_queue.h"
#include "host/downloads/level_downloads.h"
#include "host/record/main_storage.h"

namespace pelverine::host::downloads {

// A numbered range of levels; levels 52 to 60 belong to no group.
struct BulkGroup {
  int first = 0;
  int last = 0;
  int size() const { return last - first + 1; }
};
inline constexpr int kBulkGroupCount = 5;
inline constexpr std::array<BulkGroup, kBulkGroupCount> kBulkGroups = {
    BulkGroup{11, 20}, BulkGroup{21, 40}, BulkGroup{41, 51}, BulkGroup{61, 80}, BulkGroup{81, 100}};

// The status of a group's row.
enum class RowState { Idle = 1, Downloaded = 2, Downloading = 3 };

class BulkDownloads {
 public:
  BulkDownloads(LevelDownloads& downloads, DownloadQueue& queue, MainStorage& main)
      : downloads_(downloads), queue_(queue), main_(main) {}

  // Runs after every stored level, finished group and failure, so the open
  // popup can redraw its rows.
  void setChanged(std::function<void()> changed) { changed_ = std::move(changed); }

  // A group's download button (groups 1 to 5): the group is queued once and
  // starts at once when no group is being downloaded.
  void Bulk_Downloadinit(int group);
  // The title screen is shown: the groups that wait are dropped; the group
  // being downloaded runs to its end, and none follows it.
  void dropWaiting();
  // A group's delete: every stored pack of its levels goes.
  void Bulk_deleteinit(int group);

  // Counts every group's stored levels into "loader_count1".. of the record.
  void countAll();
  int storedCount(int group) const;
  RowState rowState(int group) const;
  bool queued(int group) const;
  bool running() const { return running_ != 0; }
  bool networkUp() const { return queue_.networkUp(); }
  const std::vector<int>& groups() const { return queue_groups_; }

 private:
  void start(int group);
  void fetchLevel();
  void advance();
  void finished(const FetchResult& result);
  void changed();

  LevelDownloads& downloads_;
  DownloadQueue& queue_;
  MainStorage& main_;
  std::function<void()> changed_;
  std::vector<int> queue_groups_;  // downloadQueArray: the running group and those waiting
  int running_ = 0;                // download_limit: the group being downloaded, 0 for none
  int level_ = 0;                  // download_count: the level being fetched
  Fetch fetch_;
};

}  // namespace pelverine::host::downloads

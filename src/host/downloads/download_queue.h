#pragma once
// The download queue of the level-select grid: levels the player asked for
// ahead of time, fetched one at a time in the order asked, and the deletes
// of stored levels. A level the server does not have leaves the queue and
// the queue goes on; after any other failure the level stays first and the
// queue waits until the network is back.

#include <functional>
#include <vector>

#include "host/downloads/level_downloads.h"
#include "host/record/main_storage.h"

namespace pelverine::host::downloads {

class DownloadQueue {
 public:
  DownloadQueue(LevelDownloads& downloads, MainStorage& main)
      : downloads_(downloads), main_(main) {}

  // Runs after every change of the queue, once the main file is saved, so
  // the grid can repaint its slots.
  void setChanged(std::function<void()> changed) { changed_ = std::move(changed); }

  // Queues a level, starting the queue when idle. Nothing for a stored
  // level; a queued level is queued once.
  void level_download_check(int level);
  // The network is back: a queue that waits after a failure tries its first
  // level again. Nothing while a download runs.
  void resume();

  bool queued(int level) const;
  bool stored(int level) const { return downloads_.stored(level); }
  // Whether levels can be fetched at all: an unset level server counts as
  // the network being down, and so does the connectivity monitor's last
  // report of it down.
  bool networkUp() const { return downloads_.server().configured() && !networkFailed_; }
  void setNetworkFailed(bool failed) { networkFailed_ = failed; }
  bool running() const { return fetch_.running(); }
  const std::vector<int>& levels() const { return queue_; }

  // Deletes a level's stored pack and takes it off the list of levels
  // downloaded through the queue; progress stays. Nothing for a built-in level.
  void Deletelevel(int level);
  // At the completion of `completed`, with the option on: every other
  // completed level loses its stored pack.
  void DeleteFileCheck(int completed);

 private:
  void level_download_init();
  void finished(const FetchResult& result);
  void stateChange();

  LevelDownloads& downloads_;
  MainStorage& main_;
  std::function<void()> changed_;
  std::vector<int> queue_;      // download_progressArr: the first is fetched or has failed
  bool networkFailed_ = false;  // isNetworkFailed, as the monitor last said
  Fetch fetch_;
};

}  // namespace pelverine::host::downloads

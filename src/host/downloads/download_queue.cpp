#include "host/downloads/download_queue.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "host/record/level_lists.h"

namespace pelverine::host::downloads {

bool DownloadQueue::queued(int level) const {
  return std::find(queue_.begin(), queue_.end(), level) != queue_.end();
}

void DownloadQueue::level_download_check(int level) {
  if (downloads_.stored(level) || builtIn(level) || queued(level)) return;
  queue_.push_back(level);
  stateChange();
  if (queue_.size() == 1 && !running()) level_download_init();
}

void DownloadQueue::resume() {
  if (!queue_.empty() && !running()) level_download_init();
}

void DownloadQueue::level_download_init() {
  const int level = queue_.front();
  LevelServer::Callbacks callbacks;
  callbacks.done = [this](const FetchResult& result) { finished(result); };
  fetch_ =
      downloads_.server().fetch(level, downloads_.installedVersion(level), std::move(callbacks));
}

void DownloadQueue::finished(const FetchResult& result) {
  const int level = result.level;
  MainFields& fields = main_.fields();
  if (result.outcome == Outcome::Stored) {
    addLevelOnce(fields.download_completedArr, level);
    main_.put("download_completedArr", fields.download_completedArr);
    downloads_.raiseVersion(level, result.version);
    spdlog::info("level_download : {} (from the {} server)", level,
                 result.source == Source::Fallback ? "fallback" : "primary");
    if (const auto& report = downloads_.reports().queuedLevel) report(level);
  }
  if (result.outcome == Outcome::Stored || result.outcome == Outcome::NotFound) {
    // A level the server does not have is dropped, so the rest can follow.
    std::erase(queue_, level);
    stateChange();
    if (!queue_.empty()) level_download_init();
    return;
  }
  // Anything else waits for the network: the level stays first and its
  // slot keeps showing it queued. Nothing of this request was stored, so
  // nothing is deleted; a pack another download stored meanwhile stays.
  stateChange();
}

void DownloadQueue::Deletelevel(int level) {
  if (builtIn(level)) return;
  MainFields& fields = main_.fields();
  removeLevel(fields.download_completedArr, level);
  main_.put("download_completedArr", fields.download_completedArr);
  downloads_.DeleteFile(level);
  if (changed_) changed_();
}

void DownloadQueue::DeleteFileCheck(int completed) {
  MainFields& fields = main_.fields();
  for (int level = 1; level <= kLastVersionedLevel; ++level) {
    if (level == completed || !holdsLevel(fields.DeleteCheckArray, level)) continue;
    downloads_.DeleteFile(level);
    removeLevel(fields.download_completedArr, level);
  }
  main_.put("download_completedArr", fields.download_completedArr);
}

void DownloadQueue::stateChange() {
  main_.save();
  if (changed_) changed_();
}

}  // namespace pelverine::host::downloads

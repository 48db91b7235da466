/*
 * Downloads whole ranges of levels through a chain of callbacks: start() picks the group,
 * fetchLevel() requests one level, finished() handles the answer and advance() moves to the next
 * level or the next waiting group. The running group stays in queue_groups_ until it ends or
 * fails, and running_ and level_ are both 0 when idle. Stored levels are recounted into the main
 * record whenever the set of packs may have changed.
 */
#include "host/downloads/bulk_downloads.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>

namespace pelverine::host::downloads {
namespace {

bool knownGroup(int group) { return group >= 1 && group <= kBulkGroupCount; }
// Callers check knownGroup() first; group 0 would turn into a huge index and make at() throw.
const BulkGroup& groupOf(int group) { return kBulkGroups.at(static_cast<std::size_t>(group - 1)); }

}  // namespace

bool BulkDownloads::queued(int group) const {
  return std::find(queue_groups_.begin(), queue_groups_.end(), group) != queue_groups_.end();
}

void BulkDownloads::Bulk_Downloadinit(int group) {
  if (!knownGroup(group) || !queue_.networkUp()) return;
  spdlog::info("level_bulk_download :{}", group);
  if (const auto& report = downloads_.reports().group) report(group);
  // Queued before start(), because a group whose levels are all stored runs through to advance()
  // within that call and is erased there. Groups left waiting by a failure follow after the one
  // asked for now.
  if (!queued(group)) queue_groups_.push_back(group);
  if (!running()) start(group);
  changed();
}

void BulkDownloads::dropWaiting() {
  // When idle, running_ is 0, which matches no group, so the whole queue is emptied.
  std::erase_if(queue_groups_, [this](int group) { return group != running_; });
}

void BulkDownloads::start(int group) {
  running_ = group;
  level_ = groupOf(group).first;
  fetchLevel();
}

void BulkDownloads::fetchLevel() {
  if (downloads_.stored(level_)) {
    advance();
    return;
  }
  LevelServer::Callbacks callbacks;
  callbacks.done = [this](const FetchResult& result) { finished(result); };
  fetch_ =
      downloads_.server().fetch(level_, downloads_.installedVersion(level_), std::move(callbacks));
}

void BulkDownloads::finished(const FetchResult& result) {
  // A level missing on the server ends the group as well, whereas DownloadQueue skips such a
  // level.
  if (result.outcome != Outcome::Stored) {
    // The group stops at this level and returns to idle; the groups waiting
    // stay until the player starts one again. Nothing of this request was
    // stored, so nothing is deleted.
    std::erase(queue_groups_, running_);
    running_ = 0;
    level_ = 0;
    countAll();
    changed();
    return;
  }
  downloads_.raiseVersion(result.level, result.version);
  countAll();
  changed();
  advance();
}

void BulkDownloads::advance() {
  if (level_ < groupOf(running_).last) {
    ++level_;
    fetchLevel();
    return;
  }
  // The erase needs running_, so it comes before the reset to 0.
  std::erase(queue_groups_, running_);
  running_ = 0;
  level_ = 0;
  countAll();
  changed();
  if (!queue_groups_.empty()) start(queue_groups_.front());
}

void BulkDownloads::Bulk_deleteinit(int group) {
  if (!knownGroup(group)) return;
  const BulkGroup& range = groupOf(group);
  for (int level = range.first; level <= range.last; ++level) {
    // Going through the queue also takes the level off download_completedArr.
    if (downloads_.stored(level)) queue_.Deletelevel(level);
  }
  countAll();
  changed();
}

int BulkDownloads::storedCount(int group) const {
  if (!knownGroup(group)) return 0;
  const BulkGroup& range = groupOf(group);
  int count = 0;
  for (int level = range.first; level <= range.last; ++level) {
    if (downloads_.stored(level)) ++count;
  }
  return count;
}

void BulkDownloads::countAll() {
  MainFields& fields = main_.fields();
  for (int group = 1; group <= kBulkGroupCount; ++group) {
    const int count = storedCount(group);
    fields.loader_count.at(static_cast<std::size_t>(group - 1)) = count;
    main_.put("loader_count" + std::to_string(group), storage::Value::integer(count));
  }
}

RowState BulkDownloads::rowState(int group) const {
  // Being queued wins over the count: a waiting group shows Downloading, even when all its levels
  // are stored. Otherwise 9 of 10 stored levels still give Idle.
  if (queued(group)) return RowState::Downloading;
  if (knownGroup(group) && storedCount(group) == groupOf(group).size()) return RowState::Downloaded;
  return RowState::Idle;
}

void BulkDownloads::changed() {
  if (changed_) changed_();
}

}  // namespace pelverine::host::downloads

#pragma once
// What every way of getting a level shares: the level server, the stored
// packs, the installed versions in the main record and the version list
// that can outdate them, the released-level count, and the fetch of the
// level after the one just opened.

#include <cstdint>
#include <functional>
#include <vector>

#include "host/downloads/level_server.h"
#include "host/downloads/version_list.h"
#include "host/record/main_storage.h"

namespace pelverine::host::downloads {

// What the downloads report as they happen, for the analytics events; an
// unset report is not made.
struct DownloadReports {
  // A level opened from the game page, or fetched ahead for the next one,
  // was stored, from the primary base URL or from the fallback after a 404.
  std::function<void(int level, Source source)> pageLevel;
  // A download queued on the level-select grid was stored.
  std::function<void(int level)> queuedLevel;
  // A group's download was asked for while the network is up.
  std::function<void(int group)> group;
};

class LevelDownloads {
 public:
  LevelDownloads(LevelServer& server, MainStorage& main) : server_(server), main_(main) {}

  void setReports(DownloadReports reports) { reports_ = std::move(reports); }
  const DownloadReports& reports() const { return reports_; }

  LevelServer& server() { return server_; }
  const LevelServer& server() const { return server_; }
  bool stored(int level) const { return server_.stored().exists(level); }
  // The one way to delete a stored pack: never one of a built-in level, and
  // never any progress. Nothing when there is no file.
  void DeleteFile(int level);

  // The version of the stored pack the record knows, 1 until a download
  // raises it; levels above 100 have no key and count as 1.
  std::uint32_t installedVersion(int level) const;
  // After a download of `level` was stored with the signed version
  // `storedVersion`: when the version list names a higher version than the
  // installed one, the installed version becomes the stored pack's own (into
  // the record, written with the next save). It records what the download
  // brought, not what the list promised, so a stored pack always opens even
  // when the server still serves an older pack than its list names. Nothing
  // while the list has not arrived.
  void raiseVersion(int level, std::uint32_t storedVersion);

  // Asks the server for the version list (start-up step "declaration").
  // Not waited for; a failure leaves everything as it was.
  void levelVersionCheckFun();
  // Asks the server for the released-level count (start-up step
  // "released"). Not waited for; a failure keeps the saved count.
  void online_level_Game();
  // The version list arrived: every stored pack older than the list's
  // version is deleted, so the next opening fetches the current one.
  void LevelUpdatecheck(VersionList list);
  // The count arrived: kept in its field and the record.
  void setReleasedCount(int count);
  const VersionList& versions() const { return versions_; }

  // After level `level` was handed over: fetches level + 1 in the
  // background when it is a downloadable level and not stored yet. The
  // fetch is bound to that level, whatever is opened meanwhile, and runs on
  // when another hand-over starts the next one.
  void CheckNextlevelValidate(int level);
  bool prefetching() const;

 private:
  LevelServer& server_;
  MainStorage& main_;
  VersionList versions_;
  DownloadReports reports_;
  std::vector<Fetch> prefetches_;  // under way, or finished and not pruned yet
  http::RequestHandle versionRequest_;
  http::RequestHandle releasedRequest_;
};

}  // namespace pelverine::host::downloads

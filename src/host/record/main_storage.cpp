#include "host/record/main_storage.h"

#include <spdlog/spdlog.h>

#include <string>

#include "host/record/main_restore.h"

namespace pelverine::host {
namespace {

constexpr const char* kBalanceKey = "tcoin";

}  // namespace

MainStorage::MainStorage(const std::filesystem::path& directory, files::FileSystem& fs)
    : file_(directory, kMainStorageFile, fs) {
  if (!file_.exists()) {
    if (!file_.createEmpty()) spdlog::warn("cannot create {}", file_.path().string());
    return;
  }
  // An empty or damaged file reads as nothing (the reader logs why), and so
  // does a value that is not a record: the launch goes on with defaults.
  auto value = file_.read();
  auto record = value ? value->asMap() : std::nullopt;
  if (!record) return;
  sharedobj3_ = std::move(*record);
  if (!sharedobj3_.has(kBalanceKey)) {
    // Not restored; kept in memory, so the next write stores it back whole.
    if (!file_.createEmpty()) spdlog::warn("cannot empty {}", file_.path().string());
    return;
  }
  retriveDatas1(sharedobj3_, fields_);
  // The balance's refresh ends every restore with a write.
  save();
}

bool MainStorage::takeRecord(storage::Map record) {
  if (!record.has(kBalanceKey)) return false;
  sharedobj3_ = std::move(record);
  retriveDatas1(sharedobj3_, fields_);
  return true;
}

bool MainStorage::save() {
  put(kBalanceKey, storage::Value::integer(fields_.totalCoins));
  if (file_.write(sharedobj3_)) return true;
  spdlog::warn("cannot write {}; the progress stays in memory", file_.path().string());
  return false;
}

void MainStorage::putCompletedCount() {
  put("levels_completed_totally",
      storage::Value::text(std::to_string(fields_.levels_completed_totally)));
}

}  // namespace pelverine::host

/*
 * Keeps stored level packs in step with the server's version list and fetches the next level ahead
 * of play. levelVersionCheckFun() loads the list and LevelUpdatecheck() deletes packs older than
 * it says; once a newer pack is stored, raiseVersion() notes its version. Installed versions are
 * held in the main fields at index level - 1 and recorded under "L" plus the level number, so both
 * must change together.
 */
#include "host/downloads/level_downloads.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>
#include <string>

namespace pelverine::host::downloads {

void LevelDownloads::DeleteFile(int level) {
  // Built-in levels are left alone here, so the loop in LevelUpdatecheck() can start at 1.
  if (level <= kBuiltInLevels) return;
  if (!server_.stored().remove(level)) spdlog::warn("level {}: cannot delete its pack", level);
}

std::uint32_t LevelDownloads::installedVersion(int level) const {
  if (level < 1 || level > kLastLevel) return static_cast<std::uint32_t>(kFirstVersion);
  const std::int32_t version =
      main_.fields().installedVersion.at(static_cast<std::size_t>(level - 1));
  // A negative value would wrap when made unsigned, -1 becoming 4294967295, and the level would
  // then look newer than any pack.
  return static_cast<std::uint32_t>(std::max(version, 0));
}

void LevelDownloads::raiseVersion(int level, std::uint32_t storedVersion) {
  if (level < 1 || level > kLastLevel) return;
  const int server = versions_.serverVersion(level);
  std::int32_t& installed = main_.fields().installedVersion.at(static_cast<std::size_t>(level - 1));
  // Nothing is noted unless the list names a newer version than the installed one. With 3
  // installed, 5 listed and a pack of version 4, the result is 4, the version really stored.
  if (server <= installed) return;
  // A download is only stored at or above the installed version, so this
  // never lowers it; the guard keeps that true for any caller.
  const auto version = static_cast<std::int32_t>(
      std::min<std::uint32_t>(storedVersion, std::numeric_limits<std::int32_t>::max()));
  if (version <= installed) return;
  installed = version;
  main_.put("L" + std::to_string(level), storage::Value::integer(version));
}

void LevelDownloads::levelVersionCheckFun() {
  versionRequest_ = server_.fetchText(kVersionListFile, [this](std::optional<std::string> body) {
    // Without a body, or with one that does not parse, versions_ stays as it was and no pack is
    // deleted.
    if (!body) return;
    if (auto list = VersionList::parse(*body)) {
      LevelUpdatecheck(std::move(*list));
    } else {
      spdlog::warn("{}: not a well-formed XML document, ignored", kVersionListFile);
    }
  });
}

void LevelDownloads::online_level_Game() {
  releasedRequest_ = server_.fetchText(kReleasedCountFile, [this](std::optional<std::string> body) {
    if (!body) return;
    if (auto count = parseReleasedCount(*body)) {
      setReleasedCount(*count);
    } else {
      spdlog::warn("{}: not a well-formed XML document, ignored", kReleasedCountFile);
    }
  });
}

void LevelDownloads::LevelUpdatecheck(VersionList list) {
  versions_ = std::move(list);
  for (int level = 1; level <= kLastVersionedLevel; ++level) {
    // The list's number is raised to at least 0 for the same reason as in installedVersion(): a
    // negative one would wrap and condemn every stored pack. Deleting leaves the installed version
    // as it is; the next download raises it.
    if (installedVersion(level) <
            static_cast<std::uint32_t>(std::max(0, versions_.serverVersion(level))) &&
        stored(level)) {
      DeleteFile(level);
    }
  }
}

void LevelDownloads::setReleasedCount(int count) {
  main_.fields().onlineLevel_released = count;
  main_.put("onlineLevel_released", storage::Value::integer(count));
}

void LevelDownloads::CheckNextlevelValidate(int level) {
  const int next = level + 1;
  // The upper check covers the last level, which has no successor to fetch.
  if (next <= kBuiltInLevels || next > kLastLevel || stored(next)) return;
  LevelServer::Callbacks callbacks;
  callbacks.done = [this](const FetchResult& result) {
    // A failed fetch ahead changes nothing, and a later call for the same level may try again.
    if (result.outcome != Outcome::Stored) return;
    spdlog::info("level {} fetched ahead from the {} server", result.level,
                 result.source == Source::Fallback ? "fallback" : "primary");
    raiseVersion(result.level, result.version);
    if (reports_.pageLevel) reports_.pageLevel(result.level, result.source);
  };
  // Several fetches can run side by side, so each handle is kept, and those that have ended are
  // cleared out here before another is added.
  std::erase_if(prefetches_, [](const Fetch& fetch) { return !fetch.running(); });
  prefetches_.push_back(server_.fetch(next, installedVersion(next), std::move(callbacks)));
}

bool LevelDownloads::prefetching() const {
  // Ended fetches stay in the list until the next CheckNextlevelValidate(), so a list with entries
  // does not by itself mean a download is running.
  return std::any_of(prefetches_.begin(), prefetches_.end(),
                     [](const Fetch& fetch) { return fetch.running(); });
}

}  // namespace pelverine::host::downloads

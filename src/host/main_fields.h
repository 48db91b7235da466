#pragma once
// The shell's lasting fields: what the main record restores into the shell
// at launch, each with the value it has before the restore and while its
// key is absent.

#include <array>
#include <cstdint>
#include <string>

#include "host/completed_levels.h"
#include "host/level_ranges.h"
#include "platform/storage/value.h"

namespace pelverine::host {

// Levels 1 to this ship with the game.
inline constexpr int kBuiltInLevels = 10;
// The coin balance of a new player.
inline constexpr std::int32_t kStartingCoins = 2000;
// How many bulk-download groups keep a count of their files.
inline constexpr std::size_t kLoaderCounts = 5;
inline constexpr std::int32_t kFirstVersion = 1;

// Field names are the record's keys, so that a reader of the save file finds
// the field of every key. Lists are shared with the record once restored or
// written, so a change through the field is a change of the record.
struct MainFields {
  // Start-up, screens and settings.
  std::string languge = "english";
  std::string str3;
  std::string dummyLang = "english";
  bool LangEnter = false;
  bool effectsoundoff = true;  // true: effects are on
  bool bgsoundoff = true;      // true: music is on
  bool Begpop_var = false;
  bool Beginner_var = false;
  bool Expert_var = false;
  bool socA = false;
  bool socB = false;
  bool socC = false;
  std::uint32_t SessionNumber = 0;
  bool IEntered = false;

  // Level hosting and progress.
  CompletedLevels completed;
  std::int32_t levels_completed_totally = 0;  // stored as decimal text
  std::int32_t Fframe = 1;
  std::int32_t ssnum = 0;
  storage::List isAllreadyEnter_level;
  storage::List LevelOpenedArr;
  bool ArrayChecked1 = false;
  bool initial_level_loaded = false;
  bool OTL_Complete = false;
  storage::List DeleteCheckArray;
  bool completed_levels_delete = true;
  bool level_delete_conform = false;
  bool level_download_conform = false;
  storage::List download_completedArr;
  std::array<std::int32_t, kLoaderCounts> loader_count{};  // "loader_count1".. "loader_count5"
  // Installed version of each level's downloaded file, "L1" .. "L100"; index 0 is level 1.
  std::array<std::int32_t, kLastLevel> installedVersion = filled(kFirstVersion);
  std::int32_t onlineLevel_released = kBuiltInLevels;

  // The coin balance, "tcoin" in the record. The economy owns it; the
  // restore needs it, as only a record that holds a balance is restored.
  std::int32_t totalCoins = kStartingCoins;

 private:
  static constexpr std::array<std::int32_t, kLastLevel> filled(std::int32_t value) {
    std::array<std::int32_t, kLastLevel> all{};
    all.fill(value);
    return all;
  }
};

}  // namespace pelverine::host

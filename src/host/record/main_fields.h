#pragma once
// The shell's lasting fields: what the main record restores into the shell
// at launch, each with the value it has before the restore and while its
// key is absent.

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "host/record/completed_levels.h"
#include "host/record/level_ranges.h"
#include "platform/storage/value.h"

namespace pelverine::host {

// Levels 1 to this ship with the game.
inline constexpr int kBuiltInLevels = 10;
// Whether the level ships inside the game.
constexpr bool builtIn(int level) { return level >= 1 && level <= kBuiltInLevels; }
// The coin balance of a new player.
inline constexpr std::int32_t kStartingCoins = 2000;
// How many bulk-download groups keep a count of their files.
inline constexpr std::size_t kLoaderCounts = 5;
inline constexpr std::int32_t kFirstVersion = 1;
// Coin and key slots of one day's daily reward.
inline constexpr std::size_t kDailySlots = 5;
// The per-level spending lists have an entry for each level number up to this.
inline constexpr int kCountedLevels = 200;
// Level select's last page, the end page after the pages of levels: the
// highest page `Fframe` may name.
inline constexpr int kEndPage = 15;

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

  // Coin and key economy. The economy owns these keys and their meaning;
  // the record carries and restores them for it.
  std::int32_t totalCoins = kStartingCoins;  // the coin balance, "tcoin" in the record
  double NewTotalKeyCount = 0;               // the key balance
  bool conversion_done = false;
  storage::List SpentCount = perLevelCounts();        // paid help per level
  storage::List energySpentCount = perLevelCounts();  // play-time coins per level
  storage::List arrGliterEnabled;
  storage::List arrGlitercoindeducted;
  bool initialGliter_show = false;
  std::int32_t freeGlow = 0;
  bool glitter_on = true;
  storage::List arrWalkthroughEnabled;  // entry N is N once level N's walkthrough is bought
  bool dontshow_videovar = false;       // the walkthrough panel's check box
  storage::List SarrShownHint;          // shown-hint keys of paid hints of kind 0
  storage::List ZSarrShownHint;         // shown-hint keys of the other paid hints
  bool hintvar = false;
  bool dontshow_hintvar = false;
  double gift_opened_server_Time = 0;  // seconds, server clock
  bool gift_Timer_checked = true;
  bool isGiftBoxAvaiable = false;  // a gift waits: only a record of an earlier edition says so
  bool Daily_one = false;
  bool dummyvar24 = false;  // the title's once-per-installation daily-reward check has run
  std::array<bool, kDailySlots> FreeCoin{};  // "FreeCoin1" .. "FreeCoin5"
  std::array<bool, kDailySlots> FreeKey{};   // "FreeKey1" .. "FreeKey5"
  std::int32_t videoadcount = 0;
  std::int32_t videokeyadcount = 0;
  std::int32_t SpinWheelCount = 1;
  double spinentry = std::numeric_limits<double>::quiet_NaN();  // ms; NaN: never started
  bool spinvalue = false;
  double spinhrstime = 0;  // ms elapsed on the spin-wheel countdown

  // Online services and cross-promotion, carried for their owners as above.
  bool OnetimeDataBaseVar = false;
  bool CloudCheck1 = false;
  bool isShareRefferal = false;
  bool callOnlyOnce = false;
  bool ratemeshowyes = false;
  std::int32_t fpromo1 = 1;
  std::int32_t promocategory = 1;
  std::int32_t Recomanded_promo_count = 1;
  std::int32_t Trending_promo_count = 1;
  std::int32_t Latest_promo_count = 1;
  std::int32_t newrelease_promo_count = 1;
  std::int32_t Rewardnewrelease_promo_count = 1;
  std::int32_t RewardPromotion_version = kFirstVersion;
  std::int32_t ExitPromotion_version = kFirstVersion;
  std::string ChangeIdNewCheck;
  bool dont_showN = false;
  bool remindLater = false;
  std::int32_t remind_me = 0;
  bool stvalue = false;
  std::int32_t entry = 0;
  std::int32_t SessionCheckFull = 0;
  std::int32_t FullPromotion = 0;
  std::int32_t promoshowed = 0;
  bool get_now = false;

 private:
  // "" at index 0, then 0 for each level number up to kCountedLevels.
  static storage::List perLevelCounts() {
    storage::List counts;
    counts.push(storage::Value::text(""));
    for (int level = 1; level <= kCountedLevels; ++level) counts.push(storage::Value::integer(0));
    return counts;
  }
  static constexpr std::array<std::int32_t, kLastLevel> filled(std::int32_t value) {
    std::array<std::int32_t, kLastLevel> all{};
    all.fill(value);
    return all;
  }
};

}  // namespace pelverine::host

/*
 * Answers the level-select grid's questions with small functions that keep no state: page
 * arithmetic, which paging controls show, and the look of a level's button and download slot.
 */
#include "host/level_grid.h"

#include "host/record/level_lists.h"

namespace pelverine::host {

std::optional<int> pageOf(int level) {
  if (level < 1 || level > kLastListedLevel) return std::nullopt;
  // Integer division rounded up: level 15 gives 29 / 15 = 1, level 16 gives 30 / 15 = 2.
  return (level + kLevelsPerPage - 1) / kLevelsPerPage;
}

std::vector<int> levelsOnPage(int page) {
  std::vector<int> levels;
  if (page < 1 || page > kLastLevelPage) return levels;
  // Page 7 starts at level 91 and is cut short by the last level.
  for (int level = (page - 1) * kLevelsPerPage + 1;
       level <= page * kLevelsPerPage && level <= kLastLevel; ++level) {
    levels.push_back(level);
  }
  return levels;
}

int nextPage(int page) {
  if (page >= kLastLevelPage) return kEndPage;
  return page + 1;
}

int previousPage(int page) {
  // Tested first, so the end page steps back to the last level page whatever its number.
  if (page == kEndPage) return kLastLevelPage;
  return page > 1 ? page - 1 : 1;
}

bool previousShown(int page) { return page != 1; }
bool nextShown(int page) { return page != kLastBrowsedPage; }

bool noticeShown(int page) { return page == kLastBrowsedPage || page == kEndPage; }

LevelButtonLook lookOf(const MainFields& fields, int level, bool available) {
  LevelButtonLook look;
  if (holdsLevel(fields.isAllreadyEnter_level, level)) look.state = LevelSlotState::Entered;
  // Comes after the entered test so that it overrides it.
  if (fields.completed.completed(level)) look.state = LevelSlotState::Completed;
  look.current = level == fields.ssnum;
  look.available = available;
  return look;
}

DownloadSlotState slotStateOf(int level, bool queued, bool stored) {
  // The order decides: a stored pack shows as stored even while its level is still queued.
  if (builtIn(level)) return DownloadSlotState::BuiltIn;
  if (stored) return DownloadSlotState::Stored;
  if (queued) return DownloadSlotState::Queued;
  return DownloadSlotState::Downloadable;
}

void levelUnlock(storage::List& opened) {
  for (int level = 1; level <= kLastLevel; ++level) addLevelOnce(opened, level);
}

}  // namespace pelverine::host

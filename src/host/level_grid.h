#pragma once
// The level catalogue as the level-select grid shows it: which page holds a
// level, how the pages turn, and how each level's button looks.

#include <optional>
#include <vector>

#include "host/record/main_fields.h"
#include "platform/storage/value.h"

namespace pelverine::host {

inline constexpr int kLevelsPerPage = 15;
// Pages 1 to 7 hold levels 1 to 100; the end page, kEndPage, holds none.
inline constexpr int kLastLevelPage = 7;
// The paging buttons move among pages 1 to this; higher pages show only
// when the current level lies on them.
inline constexpr int kLastBrowsedPage = 4;
// Page numbers reach this far for levels counted by the version list.
inline constexpr int kLastListedLevel = 200;

// The page of a level, ceil(level / 15), for levels 1 to 200; nothing otherwise.
std::optional<int> pageOf(int level);
// The levels on a grid page, ascending; none on the end page.
std::vector<int> levelsOnPage(int page);
int nextPage(int page);
int previousPage(int page);
bool previousShown(int page);
bool nextShown(int page);
// Whether the page shows the notices in place of the header: the last page
// the arrows reach and the end page.
bool noticeShown(int page);

// The step of a level button's state clip: completed wins over entered.
enum class LevelSlotState { NotEntered = 1, Entered = 2, Completed = 3 };

struct LevelButtonLook {
  LevelSlotState state = LevelSlotState::NotEntered;
  bool current = false;    // the level chosen last carries the marker
  bool available = false;  // the level can be played in this build
};

LevelButtonLook lookOf(const MainFields& fields, int level, bool available);

// The step of a level's download slot. It follows the file itself, not the
// list of levels downloaded through the queue, so a pack deleted any way
// shows as downloadable again.
enum class DownloadSlotState { Downloadable = 1, Queued = 2, Stored = 3, BuiltIn = 4 };

DownloadSlotState slotStateOf(int level, bool queued, bool stored);

// Puts every level 1 to 100 into the opened list, each once.
void levelUnlock(storage::List& opened);

}  // namespace pelverine::host

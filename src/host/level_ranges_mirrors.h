#pragma once
// The copies of the range records that the main record carries, so that a
// cloud copy of the main record holds the levels' saved states too: a save
// links its range into the main record, and a restore from the cloud brings
// the copies back as the range records and their files.

#include "host/record/level_ranges.h"
#include "host/record/main_storage.h"
#include "platform/storage/value.h"

namespace pelverine::host {

// Links the range record of `level` into the main record under its mirror
// key, as the object itself, so every later write of the main record
// carries that range as it is then. Only for a level of 1..100 not yet
// completed: a completed level's empty save makes no new link. Writes no
// file. (A level is open only once start-up has reached the title.)
void WriteGameData(MainStorage& main, const LevelRanges& ranges, int level);

// Restores a cloud copy of the main record: it becomes the main record and
// is restored into the fields, each range mirror it holds becomes that range
// record and is written to its range file (so the next launch does not read
// the older range files back over it), and the main record is written last.
// A copy without a balance changes nothing and gives false.
bool restoreFromCloud(MainStorage& main, LevelRanges& ranges, storage::Map copy);

}  // namespace pelverine::host

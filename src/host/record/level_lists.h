#pragma once
// Lists of level numbers in the main record (levels entered, opened,
// completed): stored numbers may be of any numeric type.

#include "platform/storage/value.h"

namespace pelverine::host {

bool holdsLevel(const storage::List& list, int level);
// Appends `level` unless the list holds it already.
void addLevelOnce(storage::List& list, int level);
// Takes every entry of `level` out of the list, keeping the others in order.
void removeLevel(storage::List& list, int level);

}  // namespace pelverine::host

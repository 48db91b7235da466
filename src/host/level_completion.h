#pragma once
// What the host records when a level reaches its end.

#include "host/main_storage.h"

namespace pelverine::host {

// Marks `level` completed in the completed map (linked into the record),
// recounts the completed levels, notes the level once among those whose
// downloaded files may be deleted, and writes the main file.
void recordCompletion(MainStorage& main, int level);

}  // namespace pelverine::host

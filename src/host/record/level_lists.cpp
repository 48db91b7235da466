/*
 * Searches and edits level lists in place, comparing entries as numbers whatever their stored
 * type.
 */
#include "host/record/level_lists.h"

namespace pelverine::host {

bool holdsLevel(const storage::List& list, int level) {
  for (std::size_t index = 0; index < list.size(); ++index) {
    if (list.at(index).asNumber() == static_cast<double>(level)) return true;
  }
  return false;
}

void addLevelOnce(storage::List& list, int level) {
  if (!holdsLevel(list, level)) list.push(storage::Value::integer(level));
}

// Kept entries slide down over removed ones: taking 3 from 3, 5, 3, 7 writes 5, 7 in front, and
// the resize cuts the rest.
void removeLevel(storage::List& list, int level) {
  std::size_t kept = 0;
  for (std::size_t index = 0; index < list.size(); ++index) {
    const std::optional<storage::Value> entry = list.find(index);
    if (entry && entry->asNumber() == static_cast<double>(level)) continue;
    if (entry) {
      list.set(kept, *entry);
    } else {
      // An empty slot must overwrite whatever older entry stands at its new index.
      list.clear(kept);
    }
    ++kept;
  }
  list.resize(kept);
}

}  // namespace pelverine::host

#pragma once
// The level being played and its record as the game holds it: handed to the
// level when it opens, stored back into its range when the level asks or the
// player leaves.

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "host/record/level_ranges.h"
#include "host/record/main_storage.h"
#include "platform/storage/value.h"

namespace pelverine::host {

// Tracks which level is open and which record object is its state. The
// record handed to the level, the one held here and the range record's entry
// are one object from the first store on (from the open when the level had
// a saved record).
class LevelHosting {
 public:
  LevelHosting(LevelRanges& ranges, MainStorage& main);
  ~LevelHosting();
  LevelHosting(const LevelHosting&) = delete;
  LevelHosting& operator=(const LevelHosting&) = delete;

  // What the open level writes into now, when that is not the record held
  // here (a level starts a new empty record of its own until it stores
  // one); asked when the level's range is replaced.
  void setHeldRecord(std::function<std::optional<storage::Map>()> held) { held_ = std::move(held); }

  // Makes `level` the open level and returns its record: the saved one, or a
  // new empty record that enters its range only when first stored.
  storage::Map enter(int level);

  // Stores `state` as the open level's record: it becomes the record held
  // here and the range's entry, and the range file is rewritten before this
  // returns; then the range is linked into the main record for its next
  // write. Without a state, or with no level open, nothing changes. Nor
  // when the open level's range was replaced whole (a progress restored
  // from the cloud) and `state` is a record the level held then: that state
  // is older than the one restored, and storing it would undo the restore
  // for that level. A new record the level begins afterwards (played again
  // from its start) is stored as usual, and so is every store from the
  // level's next open.
  void storeData1(const std::optional<storage::Map>& state);

  int level() const { return level_; }
  const storage::Map& record() const { return record_; }

 private:
  LevelRanges& ranges_;
  MainStorage& main_;
  int level_ = 0;
  storage::Map record_;
  std::function<std::optional<storage::Map>()> held_;
  // The records the open level held when its range was replaced.
  std::vector<storage::Map> superseded_;
};

}  // namespace pelverine::host

#include "host/level_hosting.h"

#include "host/level_ranges_mirrors.h"

namespace pelverine::host {

storage::Map LevelHosting::enter(int level) {
  level_ = level;
  record_ = ranges_.recordOf(level).value_or(storage::Map{});
  return record_;
}

void LevelHosting::storeData1(const std::optional<storage::Map>& state) {
  if (!state || level_ == 0) return;
  record_ = *state;
  // A refused write keeps the state in memory for the range's next store.
  ranges_.store(level_, record_);
  WriteGameData(main_, ranges_, level_);
}

}  // namespace pelverine::host

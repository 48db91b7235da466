#pragma once
// The player's coin and key balances and the coins counted per level, kept
// write-through in the main record.

#include <cstdint>
#include <functional>

#include "host/main_storage.h"

namespace pelverine::economy {

// Owns every change of the two balances and of the per-level spend counters.
// Each change of a balance ends in updateCoins(), which shows the balances on
// every counter on screen and writes the main file; the play-time charge is
// the one exception and leaves the write to the next save.
class Balances {
 public:
  // Shows the balances on the counters of whatever is on screen.
  using Counters = std::function<void(std::int32_t coins, double keys)>;

  explicit Balances(host::MainStorage& main) : main_(main) {}

  std::int32_t coins() const { return main_.fields().totalCoins; }
  double keys() const { return main_.fields().NewTotalKeyCount; }

  // Adds `amount` coins (a negative amount takes them). The balance is a
  // 32-bit number: a sum past its range wraps, as every store of a coin
  // amount does. Nothing is shown or written until updateCoins().
  void addCoins(std::int64_t amount);

  // The one refresh after a change: the counters on screen, both balances
  // into the record ("tcoin", "NewTotalKeyCount") and the main file written.
  void updateCoins();
  void setCounters(Counters counters) { counters_ = std::move(counters); }

  // One coin of play time taken in `level`: the balance drops by one and the
  // level's play-time count grows by one, in the record but not the file.
  void chargeSecond(int level);
  // Coins spent on paid help in `level` (`CalculateCoinsSpent`).
  void CalculateCoinsSpent(int level, std::int32_t amount);

  // Help coins and play-time coins counted for `level` since it was last
  // completed; 0 for a level outside the counted range.
  std::int32_t helpSpent(int level) const;
  std::int32_t playSpent(int level) const;
  // Both counters of `level` start again from 0 (its completion).
  void clearSpent(int level);

 private:
  void count(storage::List& counts, const char* key, int level, std::int32_t amount);

  host::MainStorage& main_;
  Counters counters_;
};

}  // namespace pelverine::economy

#pragma once
// The player's coin and key balances and the coins counted per level, kept
// write-through in the main record, and the counters that show them.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/record/main_storage.h"

namespace pelverine::economy {

// The places a balance is shown, in the order updateCoins refreshes them.
// Each place has its own condition, which updateCoins tests; a panel that
// is shown or hidden adds its own test when it registers.
enum class CounterPlace {
  DailyPanel,     // the daily panel's txtCoins and txtKeys, on the title
  SelectKeys,     // level select's keyTxt, on level select
  LevelHud,       // the level HUD's coin counter, on the game page with a level not at its end
  HintPanel,      // the paid-hint panel's txtCoins, on the title, level select, game page or
                  // language screen, shown or not
  Store,          // the store's txtCoins and txtCoins2, on the title, level select or game page
  Title,          // the title's txtCoins and txtCoins2, on the title
  LevelComplete,  // the level-complete panel's txtCoins, with a level loaded at its end
  LevelOwn,       // the loaded level's own refresh, with a level loaded not at its end
  SelectCoins,    // level select's coinTxt (`CoinFun`), on level select, after the save
};

// Where the shell stands, as far as the counters' conditions ask.
enum class Screen { Elsewhere, Title, Select, GamePage, Language };

struct CounterView {
  std::function<Screen()> screen;
  std::function<bool()> levelLoaded;
  // The loaded level's controller stands at its step "end".
  std::function<bool()> levelAtEnd;
};

// Owns every change of the two balances and of the per-level spend counters.
// Each change of a balance ends in updateCoins(), which shows the balances on
// every counter on screen and writes the main file; the play-time charge and
// the earlier-edition conversion are the exceptions and leave the write to
// the next save.
//
// A panel shows the balances by registering its counter once, when it is
// built, and keeping the handle as long as the counter exists:
//
//   counter_ = balances.addCounter(economy::CounterPlace::Store,
//       [this](std::int32_t coins, double keys) { showBalances(coins, keys); },
//       [this] { return shown(); });
//
// Dropping the handle takes the counter out, also after the balances are gone.
class Balances {
 public:
  // Writes the balances into one place's texts.
  using Show = std::function<void(std::int32_t coins, double keys)>;
  // A registered counter; empty handles register nothing.
  class Counter {
   public:
    Counter() = default;

   private:
    friend class Balances;
    struct Entry {
      CounterPlace place;
      Show show;
      std::function<bool()> shown;
    };
    explicit Counter(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}
    std::shared_ptr<Entry> entry_;
  };

  explicit Balances(host::MainStorage& main) : main_(main) {}

  std::int32_t coins() const { return main_.fields().totalCoins; }
  double keys() const { return main_.fields().NewTotalKeyCount; }

  // Adds `amount` coins (a negative amount takes them). The balance is a
  // 32-bit number: a sum past its range stops at the range's end. Nothing is
  // shown or written until updateCoins().
  void addCoins(std::int64_t amount);
  // Puts `amount` as the balance, held within the same range.
  void setCoins(std::int64_t amount);
  // Adds `amount` keys; the key balance never drops below 0. The new
  // balance goes into the record, so the next save of any kind carries it.
  void addKeys(double amount);

  // Adds a counter at `place`; `shown`, when given, must also hold for it to
  // be written. Counters of one place are written in the order they came.
  [[nodiscard]] Counter addCounter(CounterPlace place, Show show, std::function<bool()> shown = {});
  // Where the shell stands; without it no place's screen holds.
  void setView(CounterView view) { view_ = std::move(view); }

  // The earlier edition's conversion: due while the balance is not the
  // starting one and the conversion is not settled (`conversion_done`).
  static constexpr std::int32_t kConversionRate = 30;
  static constexpr std::int32_t kCoinsPerKey = 5;
  bool conversionDue() const;
  // Marks it settled, in the field and the record; nothing is written.
  void settleConversion();
  // Its payment (`energyconverted`): the `carried` balance the popup showed
  // becomes carried x 30 + the starting coins, and it is settled. Coins won
  // since the popup showed (the key converter's) are kept as they are, not
  // multiplied. Nothing is shown or written: the next save carries it.
  void convertEarlierBalance(std::int32_t carried);
  // The key converter's payment: 5 coins a key, the keys to 0, both
  // balances into the record; nothing is shown or written.
  void convertKeys();

  // Writes one place's counters now, when the place holds, with no save.
  void showAt(CounterPlace place) { write(place); }

  // The one refresh after a change: every counter whose place holds, both
  // balances into the record ("tcoin", "NewTotalKeyCount"), the main file
  // written once, and last level select's coin counter (`CoinFun`).
  void updateCoins();
  // Level select's coin counter, when level select is shown.
  void CoinFun();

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
  bool holds(CounterPlace place) const;
  void write(CounterPlace place);

  host::MainStorage& main_;
  CounterView view_;
  std::vector<std::weak_ptr<Counter::Entry>> counters_;
};

}  // namespace pelverine::economy

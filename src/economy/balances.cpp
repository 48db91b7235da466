#include "economy/balances.h"

#include <algorithm>

#include "host/record/coin_amount.h"

namespace pelverine::economy {
namespace {

bool counted(int level) { return level >= 1 && level <= host::kCountedLevels; }

// A count that a damaged record left as something other than a number counts as 0.
std::int32_t entry(const storage::List& counts, int level) {
  if (!counted(level)) return 0;
  return counts.at(static_cast<std::size_t>(level)).intOr(0);
}

}  // namespace

void Balances::addCoins(std::int64_t amount) {
  // Any amount beyond twice the range lands at the same end, and the sum
  // cannot overflow.
  constexpr std::int64_t kReach = std::int64_t{1} << 33;
  setCoins(static_cast<std::int64_t>(coins()) + std::clamp(amount, -kReach, kReach));
}

void Balances::setCoins(std::int64_t amount) {
  main_.fields().totalCoins = host::saturatedCoins(amount);
}

void Balances::addKeys(double amount) {
  host::MainFields& fields = main_.fields();
  fields.NewTotalKeyCount = std::max(0.0, fields.NewTotalKeyCount + amount);
  // Into the record at once, as every save carries the coin balance: a key
  // still flying to its counter when the game goes away is not lost.
  main_.put("NewTotalKeyCount", storage::Value::real(fields.NewTotalKeyCount));
}

Balances::Counter Balances::addCounter(CounterPlace place, Show show, std::function<bool()> shown) {
  auto entry =
      std::make_shared<Counter::Entry>(Counter::Entry{place, std::move(show), std::move(shown)});
  // Handles dropped since the last registration leave no trace.
  std::erase_if(counters_, [](const auto& counter) { return counter.expired(); });
  counters_.push_back(entry);
  return Counter(std::move(entry));
}

bool Balances::holds(CounterPlace place) const {
  const Screen screen = view_.screen ? view_.screen() : Screen::Elsewhere;
  const bool loaded = view_.levelLoaded && view_.levelLoaded();
  const bool atEnd = loaded && view_.levelAtEnd && view_.levelAtEnd();
  switch (place) {
    case CounterPlace::DailyPanel:
    case CounterPlace::Title:
      return screen == Screen::Title;
    case CounterPlace::SelectKeys:
    case CounterPlace::SelectCoins:
      return screen == Screen::Select;
    case CounterPlace::LevelHud:
      return screen == Screen::GamePage && loaded && !atEnd;
    case CounterPlace::HintPanel:
      return screen != Screen::Elsewhere;
    case CounterPlace::Store:
      return screen == Screen::Title || screen == Screen::Select || screen == Screen::GamePage;
    case CounterPlace::LevelComplete:
      return atEnd;
    case CounterPlace::LevelOwn:
      return loaded && !atEnd;
  }
  return false;
}

void Balances::write(CounterPlace place) {
  if (!holds(place)) return;
  // A counter's writing may register or drop others: walk a copy.
  const auto counters = counters_;
  for (const auto& weak : counters) {
    const auto counter = weak.lock();
    if (!counter || counter->place != place) continue;
    if (counter->shown && !counter->shown()) continue;
    if (counter->show) counter->show(coins(), keys());
  }
}

void Balances::updateCoins() {
  for (CounterPlace place :
       {CounterPlace::DailyPanel, CounterPlace::SelectKeys, CounterPlace::LevelHud,
        CounterPlace::HintPanel, CounterPlace::Store, CounterPlace::Title,
        CounterPlace::LevelComplete, CounterPlace::LevelOwn}) {
    write(place);
  }
  main_.put("tcoin", storage::Value::integer(coins()));
  main_.put("NewTotalKeyCount", storage::Value::real(keys()));
  // A refused write keeps the balances in memory for the next save.
  main_.save();
  CoinFun();
}

bool Balances::conversionDue() const {
  return coins() != host::kStartingCoins && !main_.fields().conversion_done;
}

void Balances::settleConversion() {
  main_.fields().conversion_done = true;
  main_.put("conversion_done", storage::Value::boolean(true));
}

void Balances::convertEarlierBalance(std::int32_t carried) {
  setCoins(static_cast<std::int64_t>(coins()) - carried +
           static_cast<std::int64_t>(carried) * kConversionRate + host::kStartingCoins);
  settleConversion();
}

void Balances::convertKeys() {
  host::MainFields& fields = main_.fields();
  addCoins(host::saturatedCoins(fields.NewTotalKeyCount * kCoinsPerKey));
  fields.NewTotalKeyCount = 0;
  main_.put("tcoin", storage::Value::integer(coins()));
  main_.put("NewTotalKeyCount", storage::Value::real(keys()));
}

void Balances::CoinFun() { write(CounterPlace::SelectCoins); }

void Balances::chargeSecond(int level) {
  addCoins(-1);
  count(main_.fields().energySpentCount, "energySpentCount", level, 1);
}

void Balances::CalculateCoinsSpent(int level, std::int32_t amount) {
  count(main_.fields().SpentCount, "SpentCount", level, amount);
}

std::int32_t Balances::helpSpent(int level) const {
  return entry(main_.fields().SpentCount, level);
}

std::int32_t Balances::playSpent(int level) const {
  return entry(main_.fields().energySpentCount, level);
}

void Balances::clearSpent(int level) {
  if (!counted(level)) return;
  host::MainFields& fields = main_.fields();
  fields.SpentCount.set(static_cast<std::size_t>(level), storage::Value::integer(0));
  fields.energySpentCount.set(static_cast<std::size_t>(level), storage::Value::integer(0));
  main_.put("SpentCount", fields.SpentCount);
  main_.put("energySpentCount", fields.energySpentCount);
}

void Balances::count(storage::List& counts, const char* key, int level, std::int32_t amount) {
  if (!counted(level)) return;
  // A count a damaged record left near the range's end stops there.
  counts.set(static_cast<std::size_t>(level),
             storage::Value::integer(
                 host::saturatedCoins(static_cast<std::int64_t>(entry(counts, level)) + amount)));
  main_.put(key, counts);
}

}  // namespace pelverine::economy

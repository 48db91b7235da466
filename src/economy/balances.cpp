#include "economy/balances.h"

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
  const auto sum = static_cast<std::uint32_t>(static_cast<std::int64_t>(coins()) + amount);
  main_.fields().totalCoins = static_cast<std::int32_t>(sum);
}

void Balances::updateCoins() {
  if (counters_) counters_(coins(), keys());
  main_.put("tcoin", storage::Value::integer(coins()));
  main_.put("NewTotalKeyCount", storage::Value::real(keys()));
  // A refused write keeps the balances in memory for the next save.
  main_.save();
}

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
  counts.set(static_cast<std::size_t>(level),
             storage::Value::integer(entry(counts, level) + amount));
  main_.put(key, counts);
}

}  // namespace pelverine::economy

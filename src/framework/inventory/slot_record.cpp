#include "framework/inventory/slot_record.h"

#include <cmath>

namespace pelverine::framework {
namespace {

constexpr std::size_t kOccupiedIndex = 0;
constexpr std::size_t kIconIndex = 2;
constexpr std::size_t kCountIndex = 3;
constexpr std::size_t kHeldLength = 4;

// A whole number within [low, high], whatever numeric type the encoder chose.
std::optional<int> wholeNumberIn(const storage::Value& value, int low, int high) {
  const std::optional<double> number = value.asNumber();
  if (!number || !std::isfinite(*number) || std::trunc(*number) != *number || *number < low ||
      *number > high) {
    return std::nullopt;
  }
  return static_cast<int>(*number);
}

}  // namespace

std::string slotRecordKey(int slot) { return "inv" + std::to_string(slot); }

storage::List makeSlotRecord(int slot, const std::optional<HeldStack>& stack) {
  storage::List record;
  if (stack) {
    record.push(storage::Value::boolean(true));
    record.push(storage::Value::integer(slot));
    record.push(storage::Value::integer(stack->icon));
    record.push(storage::Value::integer(stack->count));
  }
  return record;
}

std::optional<HeldStack> readSlotRecord(const storage::Value& value, const SlotRecordLimits& limits,
                                        std::string* problem) {
  auto fail = [problem](std::string why) -> std::optional<HeldStack> {
    if (problem != nullptr) {
      *problem = std::move(why);
    }
    return std::nullopt;
  };
  if (value.isNull()) {
    return std::nullopt;  // never written: a slot of an older record
  }
  const std::optional<storage::List> list = value.asList();
  if (!list) {
    return fail("is not a list");
  }
  if (list->size() < kHeldLength) {
    return std::nullopt;
  }
  if (!list->at(kOccupiedIndex).boolOr(false)) {
    return fail("does not start with true");
  }
  const std::optional<int> icon = wholeNumberIn(list->at(kIconIndex), 1, limits.iconCount);
  if (!icon) {
    return fail("holds no item icon from 1 to " + std::to_string(limits.iconCount));
  }
  const std::optional<int> count = wholeNumberIn(list->at(kCountIndex), 1, limits.maxCount);
  if (!count) {
    return fail("holds no count from 1 to " + std::to_string(limits.maxCount));
  }
  // Entry 1, the position, repeats the slot number; the key is what counts, so
  // a stray position is rewritten rather than trusted.
  return HeldStack{*icon, *count};
}

}  // namespace pelverine::framework

#pragma once
// The saved form of one inventory slot: [true, slot number, icon, count] for a
// held item, an empty list for an empty slot.

#include <optional>
#include <string>

#include "platform/storage/value.h"

namespace pelverine::framework {

// What a saved slot may hold: icons 1 to `iconCount`, counts 1 to `maxCount`.
struct SlotRecordLimits {
  int iconCount = 0;
  int maxCount = 0;
};

struct HeldStack {
  int icon = 0;
  int count = 0;
};

// The record key of slot `slot` ("inv" followed by the number).
std::string slotRecordKey(int slot);

// A new record for a slot holding `stack`, or an empty list for no stack.
storage::List makeSlotRecord(int slot, const std::optional<HeldStack>& stack);

// Reads a saved slot. An empty list (or anything shorter than four entries) is
// an empty slot. A record that names a held item with an icon or count outside
// the limits, or that is not a list at all, is damaged: the slot is read as
// empty and `problem` says why.
std::optional<HeldStack> readSlotRecord(const storage::Value& value, const SlotRecordLimits& limits,
                                        std::string* problem);

}  // namespace pelverine::framework

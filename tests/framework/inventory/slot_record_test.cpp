// Reading saved slots: what counts as a held stack, an empty slot or damage.

#include "framework/inventory/slot_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace pelverine::framework {
namespace {

using storage::Value;

// Takes any number of items, so the cases can build entries that are empty or too short as well as
// whole ones.
Value list(std::initializer_list<Value> items) {
  storage::List made;
  for (const auto& item : items) {
    made.push(item);
  }
  return made;
}

// Icon and count are passed as stored values, not as int, so that a case can put text, a real or a
// not-a-number in their place.
Value held(int position, Value icon, Value count) {
  return list({Value::boolean(true), Value::integer(position), std::move(icon), std::move(count)});
}

TEST(SlotRecord, ReadsStacksEmptySlotsAndDamage) {
  // Both limits are inclusive: icon 28 and count 99 are read, while icon 29 and count 100 are
  // damage.
  const SlotRecordLimits limits{28, 99};
  struct Case {
    const char* what;
    Value saved;
    std::optional<HeldStack> stack;
    bool damaged;
  };
  // Stack and damage are stated separately because there are three outcomes: a held stack, an
  // empty slot with no complaint, and an entry dropped as damaged.
  const Case cases[] = {
      {"held", held(1, Value::integer(5), Value::integer(1)), HeldStack{5, 1}, false},
      {"highest icon, largest count", held(2, Value::integer(28), Value::integer(99)),
       HeldStack{28, 99}, false},
      {"numbers stored as reals", held(1, Value::real(9.0), Value::uinteger(2)), HeldStack{9, 2},
       false},
      {"stray position", held(17, Value::integer(5), Value::integer(1)), HeldStack{5, 1}, false},
      {"never written", Value(), std::nullopt, false},
      {"empty list", list({}), std::nullopt, false},
      {"shorter than four", list({Value::boolean(true), Value::integer(1)}), std::nullopt, false},
      {"not a list", Value::text("junk"), std::nullopt, true},
      {"not marked occupied",
       list({Value::boolean(false), Value::integer(1), Value::integer(5), Value::integer(1)}),
       std::nullopt, true},
      {"icon 0", held(1, Value::integer(0), Value::integer(1)), std::nullopt, true},
      {"icon past the level's", held(1, Value::integer(29), Value::integer(1)), std::nullopt, true},
      {"icon as text", held(1, Value::text("5"), Value::integer(1)), std::nullopt, true},
      {"count 0", held(1, Value::integer(5), Value::integer(0)), std::nullopt, true},
      {"negative count", held(1, Value::integer(5), Value::integer(-3)), std::nullopt, true},
      {"fractional count", held(1, Value::integer(5), Value::real(2.5)), std::nullopt, true},
      {"not-a-number count", held(1, Value::integer(5), Value::real(std::nan(""))), std::nullopt,
       true},
      {"count past the limit", held(1, Value::integer(5), Value::integer(100)), std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared inside the loop so that each case starts with no text; a message left from an
    // earlier case would look like damage.
    std::string problem;
    const auto stack = readSlotRecord(c.saved, limits, &problem);
    // Stops the test on a mismatch, because the checks below read c.stack whenever a stack came
    // back.
    ASSERT_EQ(stack.has_value(), c.stack.has_value());
    if (stack) {
      EXPECT_EQ(stack->icon, c.stack->icon);
      EXPECT_EQ(stack->count, c.stack->count);
    }
    EXPECT_EQ(!problem.empty(), c.damaged) << problem;
  }
}

TEST(SlotRecord, WritesWhatItReads) {
  const SlotRecordLimits limits{28, 99};
  const Value written = makeSlotRecord(4, HeldStack{27, 2});
  EXPECT_EQ(written, held(4, Value::integer(27), Value::integer(2)));
  // The problem text is optional: a caller that does not need it passes null.
  const auto back = readSlotRecord(written, limits, nullptr);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->icon, 27);
  EXPECT_EQ(back->count, 2);
  // An empty slot is written as a list with no items, which the cases above read back as empty and
  // undamaged.
  EXPECT_EQ(makeSlotRecord(4, std::nullopt).size(), 0U);
  // The slot number is added as plain digits.
  EXPECT_EQ(slotRecordKey(30), "inv30");
}

}  // namespace
}  // namespace pelverine::framework

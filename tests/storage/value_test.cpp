/*
 * Exercises the storage value type and its list and map containers directly in memory, with no
 * file or encoding involved. Lists and maps act as handles to shared contents, so a change made
 * through one holder is read back through another. Equality is checked from plain scalars up to
 * sparse lists and maps that contain themselves.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/storage/value.h"

namespace pelverine::storage {
namespace {

TEST(StorageValue, ContainersAreSharedByReference) {
  Map record;
  List inventory;
  record.set("inventory", inventory);
  Value field = inventory;  // a second holder of the same list
  field.asList()->push(Value::text("key"));
  EXPECT_EQ(record.get("inventory").at(0).textOr(""), "key");
  EXPECT_TRUE(record.get("inventory").asList()->sameAs(inventory));

  Value copy = record;
  copy.asMap()->set("tcoin", Value::integer(2000));
  EXPECT_EQ(record.get("tcoin").intOr(0), 2000);
}

TEST(StorageValue, TypedAccessorsNeverConvertOrThrow) {
  const Value i = Value::integer(-5);
  const Value u = Value::uinteger(5);
  const Value r = Value::real(5.0);
  EXPECT_EQ(i.asInt(), -5);
  EXPECT_FALSE(i.asUint());
  EXPECT_FALSE(u.asInt());
  EXPECT_FALSE(r.asInt());
  // asNumber takes the unsigned 5 and gives 5.0, while asInt refuses the same value.
  EXPECT_EQ(u.asNumber(), 5.0);
  EXPECT_EQ(Value::text("x").intOr(7), 7);
  EXPECT_FALSE(Value::boolean(true).asText());
  EXPECT_TRUE(Value::integer(1).get("a").isNull());  // not a map
  EXPECT_TRUE(Value::text("s").at(0).isNull());      // not a list
  EXPECT_NE(Value::integer(1), Value::uinteger(1));
  EXPECT_NE(Value::integer(1), Value::real(1.0));
  // Plain double comparison would give the opposite for both pairs: NaN differs from itself, and
  // 0.0 equals -0.0.
  EXPECT_EQ(Value::real(std::nan("")), Value::real(std::nan("")));
  EXPECT_NE(Value::real(0.0), Value::real(-0.0));
}

TEST(StorageValue, SparseListsKeepHolesApartFromNull) {
  List list;
  // Setting index 3 of an empty list makes its length 4 and leaves the skipped indexes as holes.
  ASSERT_TRUE(list.set(3, Value::integer(9)));
  list.set(1, Value::null());
  EXPECT_EQ(list.size(), 4u);
  EXPECT_FALSE(list.find(0));  // hole
  ASSERT_TRUE(list.find(1));   // explicit null
  EXPECT_TRUE(list.find(1)->isNull());
  EXPECT_TRUE(list.at(0).isNull());
  EXPECT_TRUE(list.at(100).isNull());
  // Clearing the last entry leaves a trailing hole, so the length stays 4.
  list.clear(3);
  EXPECT_EQ(list.size(), 4u);
  EXPECT_FALSE(list.find(3));
  // The highest usable index is below kMaxListLength; a refused set must not grow the list.
  EXPECT_FALSE(list.set(kMaxListLength, Value::integer(1)));
  EXPECT_EQ(list.size(), 4u);

  List other;
  other.resize(4);
  other.set(1, Value::null());
  // Equality depends on length, holes and entries, not on how each list was built.
  EXPECT_EQ(Value(list), Value(other));
  other.set(0, Value::null());  // null where the first has a hole
  EXPECT_NE(Value(list), Value(other));
}

TEST(StorageValue, MapHasTreatsNullAsAbsent) {
  Map map;
  map.set("a", Value::null());
  map.set("b", Value::boolean(false));
  EXPECT_FALSE(map.has("a"));
  EXPECT_TRUE(map.has("b"));
  EXPECT_FALSE(map.has("c"));
  // The null under "a" still takes up an entry, which is why the first remove succeeds.
  EXPECT_EQ(map.size(), 2u);
  EXPECT_TRUE(map.remove("a"));
  EXPECT_FALSE(map.remove("a"));
}

TEST(StorageValue, SelfContainingMapComparesWithoutRecursingForever) {
  Map a;
  a.set("self", a);
  Map b;
  b.set("self", b);
  // Walking this pair would also reach the depth cap, so identity has to settle it first.
  EXPECT_EQ(Value(a), Value(a));  // the same container
  EXPECT_NE(Value(a), Value(b));  // two endless chains: unequal past the depth cap
  a.remove("self");               // break the cycle so the containers are freed
  b.remove("self");
}

}  // namespace
}  // namespace pelverine::storage

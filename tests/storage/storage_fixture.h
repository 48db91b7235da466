#pragma once
// A record resembling the game's: scalars of every type, a nested map, a
// sparse list and an unknown key.

#include <cmath>
#include <limits>

#include "platform/storage/value.h"

namespace pelverine::storage::testing {

inline Value sampleRecord() {
  Map record;
  record.set("tcoin", Value::integer(2000));
  record.set("debt", Value::integer(std::numeric_limits<std::int32_t>::min()));
  record.set("seed", Value::uinteger(std::numeric_limits<std::uint32_t>::max()));
  record.set("one_int", Value::integer(1));
  record.set("one_uint", Value::uinteger(1));
  record.set("one_real", Value::real(1.0));
  record.set("volume", Value::real(0.1));
  record.set("unset", Value::real(std::nan("")));
  record.set("muted", Value::boolean(false));
  record.set("nothing", Value::null());
  record.set("name", Value::text("Äsa ✓"));
  record.set("from_a_newer_game", Value::text("kept as it is"));
  List solved;
  solved.set(2, Value::boolean(true));
  solved.set(5, Value::text("mixed"));
  solved.resize(9);  // trailing holes count towards the length
  Map levels;
  Map level3;
  level3.set("solved", solved);
  level3.set("empty", List());
  levels.set("3", level3);
  record.set("levels", levels);
  return record;
}

}  // namespace pelverine::storage::testing

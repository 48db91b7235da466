/*
 * Converts a record to JSON text and back by two recursive walks that mirror each other, one over
 * storage values and one over JSON nodes. Both count depth from 0 at the record itself and give up
 * as a whole on the first entry that fails, so a caller gets a complete result or nothing. The
 * number kinds are not marked in the text, so the way back chooses them by range.
 */
#include "services/game_services/record_json.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

namespace pelverine::services::games {
namespace {

using Json = nlohmann::json;
using storage::List;
using storage::Map;
using storage::Value;

// Not the record file's encoding (platform/storage/record_codec.cpp), whose
// byte strings mark unsigned numbers and holes: the cloud copy is plain JSON
// text, read back by another data folder, so numbers stay numbers (their
// range tells int from unsigned again) and a hole is null.
std::optional<Json> toJson(const Value& value, std::size_t depth) {
  if (depth > storage::kMaxDepth) return std::nullopt;
  switch (value.type()) {
    case Value::Type::Null:
      return Json(nullptr);
    case Value::Type::Bool:
      return Json(*value.asBool());
    case Value::Type::Int:
      return Json(*value.asInt());
    case Value::Type::Uint:
      return Json(*value.asUint());
    case Value::Type::Real:
      return Json(*value.asReal());
    case Value::Type::Text:
      return Json(std::string(*value.asText()));
    case Value::Type::List: {
      const List list = *value.asList();
      Json array = Json::array();
      for (std::size_t index = 0; index < list.size(); ++index) {
        auto entry = toJson(list.at(index), depth + 1);
        // One entry that nests too deep fails the whole record; leaving it out would shift the
        // later entries of the list.
        if (!entry) return std::nullopt;
        array.push_back(std::move(*entry));
      }
      return array;
    }
    case Value::Type::Map: {
      Json object = Json::object();
      for (const auto& [key, entry] : value.asMap()->entries()) {
        auto converted = toJson(entry, depth + 1);
        if (!converted) return std::nullopt;
        object[key] = std::move(*converted);
      }
      return object;
    }
  }
  return std::nullopt;
}

std::optional<Value> fromJson(const Json& json, std::size_t depth) {
  if (depth > storage::kMaxDepth) return std::nullopt;
  if (json.is_null()) return Value::null();
  if (json.is_boolean()) return Value::boolean(json.get<bool>());
  if (json.is_number_unsigned() || json.is_number_integer()) {
    if (json.is_number_unsigned()) {
      const auto number = json.get<std::uint64_t>();
      // The smallest kind that fits wins: 2147483647 becomes an int, 2147483648 an unsigned and
      // 4294967296 a real. An unsigned 5 therefore comes back as an int 5.
      if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        return Value::integer(static_cast<std::int32_t>(number));
      }
      if (number <= std::numeric_limits<std::uint32_t>::max()) {
        return Value::uinteger(static_cast<std::uint32_t>(number));
      }
      return Value::real(static_cast<double>(number));
    }
    // The parser stores whole numbers without a minus sign as unsigned, so parsed text brings only
    // negative ones here. -2147483648 is still an int; -2147483649 becomes a real, which is exact
    // up to 2^53 in size.
    const auto number = json.get<std::int64_t>();
    if (number >= std::numeric_limits<std::int32_t>::min() &&
        number <= std::numeric_limits<std::int32_t>::max()) {
      return Value::integer(static_cast<std::int32_t>(number));
    }
    return Value::real(static_cast<double>(number));
  }
  if (json.is_number_float()) return Value::real(json.get<double>());
  if (json.is_string()) return Value::text(json.get<std::string>());
  if (json.is_array()) {
    List list;
    for (const Json& entry : json) {
      auto converted = fromJson(entry, depth + 1);
      if (!converted) return std::nullopt;
      list.push(std::move(*converted));
    }
    return Value(list);
  }
  if (json.is_object()) {
    Map map;
    for (const auto& [key, entry] : json.items()) {
      auto converted = fromJson(entry, depth + 1);
      if (!converted) return std::nullopt;
      map.set(key, std::move(*converted));
    }
    return Value(map);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> recordToJson(const Map& record) {
  auto json = toJson(Value(record), 0);
  if (!json) return std::nullopt;
  // Texts the game wrote are UTF-8; a stray byte is replaced, not fatal.
  return json->dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Map> recordFromJson(std::string_view text) {
  // With exceptions turned off, a parse error yields a discarded value, which is no object, so bad
  // text and a top-level list such as [1] fail the same check.
  const Json json = Json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  auto value = fromJson(json, 0);
  if (!value) return std::nullopt;
  // The root was checked to be an object, so the value holds a map here.
  return value->asMap();
}

}  // namespace pelverine::services::games

#pragma once
// A typed value as the game keeps it in its records: null, Boolean, 32-bit
// signed and unsigned integers, 64-bit reals, UTF-8 text, lists and maps.
//
// Lists and maps are shared by reference: List and Map are handles to a
// std::shared_ptr'd container, so copying a Value, List or Map shares the same
// container and a change made through one copy is seen through every other.
// The game relies on this (a field and a record entry hold the same list).
// Because of that sharing a container can end up inside itself; the encoder
// and deep comparison stop at kMaxDepth instead of recursing forever.
//
// Accessors never throw: a type mismatch gives std::nullopt, a null Value or
// the caller's default.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pelverine::storage {

class Value;

// Deepest nesting of lists and maps a record may have.
inline constexpr std::size_t kMaxDepth = 64;
// Longest list; List::set refuses indices past it, so a stray index cannot
// allocate gigabytes of holes.
inline constexpr std::size_t kMaxListLength = std::size_t{1} << 20;

// An ordered list indexed from 0 whose entries may be missing (holes) and may
// mix types.
class List {
 public:
  List();  // a new, empty list

  std::size_t size() const;
  // The entry at `index`; null for a hole or past the end.
  Value at(std::size_t index) const;
  // The entry at `index`, or nothing for a hole or past the end (an entry
  // holding null is something).
  std::optional<Value> find(std::size_t index) const;
  // Sets an entry, growing the list with holes as needed. False (and no
  // change) for an index at or past kMaxListLength.
  bool set(std::size_t index, Value value);
  void push(Value value);
  // Makes the entry a hole; the length stays.
  void clear(std::size_t index);
  // Drops entries past `length` or grows the list with holes.
  void resize(std::size_t length);

  // True when both handles share one container.
  bool sameAs(const List& other) const;

 private:
  std::shared_ptr<std::vector<std::optional<Value>>> items_;
};

// A map from text keys to values. A key holding null counts as absent in has().
class Map {
 public:
  using Entries = std::map<std::string, Value, std::less<>>;

  Map();  // a new, empty map

  // The value under `key`, or null.
  Value get(std::string_view key) const;
  bool has(std::string_view key) const;
  void set(std::string_view key, Value value);
  bool remove(std::string_view key);
  std::size_t size() const;
  // All entries in key order, null ones included.
  const Entries& entries() const;

  bool sameAs(const Map& other) const;

 private:
  std::shared_ptr<Entries> entries_;
};

class Value {
 public:
  enum class Type { Null, Bool, Int, Uint, Real, Text, List, Map };

  Value() = default;                            // null
  Value(List list) : data_(std::move(list)) {}  // NOLINT: a List is a Value
  Value(Map map) : data_(std::move(map)) {}     // NOLINT: a Map is a Value

  static Value null() { return Value(); }
  static Value boolean(bool v) { return Value(Data(v)); }
  static Value integer(std::int32_t v) { return Value(Data(v)); }
  static Value uinteger(std::uint32_t v) { return Value(Data(v)); }
  static Value real(double v) { return Value(Data(v)); }
  static Value text(std::string v) { return Value(Data(std::move(v))); }

  Type type() const { return static_cast<Type>(data_.index()); }
  bool isNull() const { return type() == Type::Null; }

  std::optional<bool> asBool() const;
  std::optional<std::int32_t> asInt() const;
  std::optional<std::uint32_t> asUint() const;
  std::optional<double> asReal() const;
  // Any of int, uint and real as a double.
  std::optional<double> asNumber() const;
  std::optional<std::string_view> asText() const;  // valid while this Value lives
  std::optional<List> asList() const;
  std::optional<Map> asMap() const;

  bool boolOr(bool fallback) const { return asBool().value_or(fallback); }
  std::int32_t intOr(std::int32_t fallback) const { return asInt().value_or(fallback); }
  double realOr(double fallback) const { return asReal().value_or(fallback); }
  std::string textOr(std::string_view fallback) const;

  // Shortcuts into containers: null when this is not a map or list.
  Value get(std::string_view key) const;
  Value at(std::size_t index) const;

  // Deep comparison: same types and contents (NaN equals NaN), holes equal
  // only holes. Containers nested deeper than kMaxDepth compare unequal.
  friend bool operator==(const Value& a, const Value& b);

 private:
  // The order matches Type.
  using Data = std::variant<std::monostate, bool, std::int32_t, std::uint32_t, double, std::string,
                            List, Map>;
  explicit Value(Data data) : data_(std::move(data)) {}
  Data data_;
};

}  // namespace pelverine::storage

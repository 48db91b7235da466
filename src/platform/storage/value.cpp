/*
 * Implements the shared containers and the typed values that hold them. List and Map reach their
 * contents through a shared pointer, so copying a Value out of a container duplicates scalars and
 * text but still shares nested lists and maps. Apart from asNumber, the typed accessors do not
 * convert, and the lookups turn a wrong type or a missing entry into null. Comparison starts in
 * operator== and recurses through equalAt, equalLists and equalMaps, which pass the depth along.
 */
#include "platform/storage/value.h"

#include <cmath>

namespace pelverine::storage {

// The container exists from the start, since the other methods dereference it unchecked. A
// moved-from handle has none and must be assigned again before use.
List::List() : items_(std::make_shared<std::vector<std::optional<Value>>>()) {}

std::size_t List::size() const { return items_->size(); }

Value List::at(std::size_t index) const { return find(index).value_or(Value()); }

std::optional<Value> List::find(std::size_t index) const {
  if (index >= items_->size()) return std::nullopt;
  return (*items_)[index];
}

bool List::set(std::size_t index, Value value) {
  if (index >= kMaxListLength) return false;
  // Setting index 5 in a list of 2 gives length 6, with holes at 2, 3 and 4.
  if (index >= items_->size()) items_->resize(index + 1);
  (*items_)[index] = std::move(value);
  return true;
}

bool List::sameAs(const List& other) const { return items_.get() == other.items_.get(); }

void List::push(Value value) { items_->emplace_back(std::move(value)); }

void List::clear(std::size_t index) {
  if (index < items_->size()) (*items_)[index].reset();
}

void List::resize(std::size_t length) { items_->resize(std::min(length, kMaxListLength)); }

Map::Map() : entries_(std::make_shared<Entries>()) {}

Value Map::get(std::string_view key) const {
  const auto it = entries_->find(key);
  return it == entries_->end() ? Value() : it->second;
}

bool Map::has(std::string_view key) const {
  const auto it = entries_->find(key);
  // A key set to null still takes part in size() and entries(), and remove() still finds it.
  return it != entries_->end() && !it->second.isNull();
}

void Map::set(std::string_view key, Value value) {
  const auto it = entries_->find(key);
  if (it != entries_->end()) {
    it->second = std::move(value);
  } else {
    entries_->emplace(std::string(key), std::move(value));
  }
}

bool Map::remove(std::string_view key) {
  const auto it = entries_->find(key);
  if (it == entries_->end()) return false;
  entries_->erase(it);
  return true;
}

std::size_t Map::size() const { return entries_->size(); }

const Map::Entries& Map::entries() const { return *entries_; }

bool Map::sameAs(const Map& other) const { return entries_.get() == other.entries_.get(); }

namespace {

template <typename T, typename Variant>
std::optional<T> held(const Variant& data) {
  if (const T* v = std::get_if<T>(&data)) return *v;
  return std::nullopt;
}

bool sameReal(double a, double b) {
  // NaN differs from itself under ==, while 0.0 == -0.0 holds, so both cases need their own test:
  // here NaNs match and the two zeros do not.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

bool equalAt(const Value& a, const Value& b, std::size_t depth);

bool equalLists(const List& a, const List& b, std::size_t depth) {
  // Besides saving the walk, this makes a list that contains itself equal to itself before the
  // depth limit is reached.
  if (a.sameAs(b)) return true;
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = a.find(i);
    const auto y = b.find(i);
    if (x.has_value() != y.has_value()) return false;
    if (x && !equalAt(*x, *y, depth + 1)) return false;
  }
  return true;
}

bool equalMaps(const Map& a, const Map& b, std::size_t depth) {
  if (a.sameAs(b)) return true;
  if (a.size() != b.size()) return false;
  // Both maps iterate in key order, so equal ones line up pair by pair; the equal sizes let x do
  // without an end test.
  auto x = a.entries().begin();
  for (auto y = b.entries().begin(); y != b.entries().end(); ++x, ++y) {
    if (x->first != y->first || !equalAt(x->second, y->second, depth + 1)) return false;
  }
  return true;
}

bool equalAt(const Value& a, const Value& b, std::size_t depth) {
  if (a.type() != b.type()) return false;
  // The outermost value has depth 0. Two separate lists that each contain only themselves recurse
  // to depth 65 and end here as unequal.
  if (depth > kMaxDepth) return false;
  switch (a.type()) {
    case Value::Type::Null:
      return true;
    case Value::Type::Bool:
      return a.asBool() == b.asBool();
    case Value::Type::Int:
      return a.asInt() == b.asInt();
    case Value::Type::Uint:
      return a.asUint() == b.asUint();
    case Value::Type::Real:
      return sameReal(*a.asReal(), *b.asReal());
    case Value::Type::Text:
      return a.asText() == b.asText();
    case Value::Type::List:
      return equalLists(*a.asList(), *b.asList(), depth);
    case Value::Type::Map:
      return equalMaps(*a.asMap(), *b.asMap(), depth);
  }
  return false;
}

}  // namespace

std::optional<bool> Value::asBool() const { return held<bool>(data_); }
std::optional<std::int32_t> Value::asInt() const { return held<std::int32_t>(data_); }
std::optional<std::uint32_t> Value::asUint() const { return held<std::uint32_t>(data_); }
std::optional<double> Value::asReal() const { return held<double>(data_); }
std::optional<List> Value::asList() const { return held<List>(data_); }
std::optional<Map> Value::asMap() const { return held<Map>(data_); }

std::optional<double> Value::asNumber() const {
  if (const auto v = asInt()) return *v;
  if (const auto v = asUint()) return *v;
  return asReal();
}

std::optional<std::string_view> Value::asText() const {
  // Reads the string in place: going through held() would copy it, and the view would point into a
  // temporary.
  if (const std::string* v = std::get_if<std::string>(&data_)) return std::string_view(*v);
  return std::nullopt;
}

std::string Value::textOr(std::string_view fallback) const {
  return std::string(asText().value_or(fallback));
}

Value Value::get(std::string_view key) const {
  const Map* map = std::get_if<Map>(&data_);
  return map != nullptr ? map->get(key) : Value();
}

Value Value::at(std::size_t index) const {
  const List* list = std::get_if<List>(&data_);
  return list != nullptr ? list->at(index) : Value();
}

bool operator==(const Value& a, const Value& b) { return equalAt(a, b, 0); }

}  // namespace pelverine::storage

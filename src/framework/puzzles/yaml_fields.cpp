/*
 * Looks up keys in one YAML map and converts their values, recording a fault with its line for
 * what does not fit. The readers share has, which decides whether a key counts as present, and
 * node, which fetches it without throwing. An empty optional means a fault was recorded, except
 * from the optional readers, where it can also mean that the key is absent.
 */
#include "framework/puzzles/yaml_fields.h"

#include <fmt/format.h>

namespace pelverine::framework::puzzles {

std::string DataError::text() const {
  // A line of 0 means that no position is known, so the text names the file alone.
  if (line <= 0) return fmt::format("{}: {}", file, message);
  return fmt::format("{}:{}: {}", file, line, message);
}

YamlFields::YamlFields(const YAML::Node& node, std::string file, DataErrors& errors)
    : node_(node), file_(std::move(file)), errors_(errors), isMap_(node.IsMap()) {
  if (!isMap_) fault(node, "a puzzle must be a map of fields");
}

int YamlFields::lineOf(const YAML::Node& at) const {
  // yaml-cpp counts lines from 0 and gives -1 for a node without a position, such as the null node
  // that stands for a missing key. IsDefined comes first because Mark throws on an invalid node.
  if (at.IsDefined() && at.Mark().line >= 0) return at.Mark().line + 1;
  if (node_.Mark().line >= 0) return node_.Mark().line + 1;
  return 0;
}

void YamlFields::fault(const YAML::Node& at, std::string message) {
  errors_.push_back(DataError{file_, lineOf(at), std::move(message)});
}

void YamlFields::fault(std::string message) { fault(node_, std::move(message)); }

bool YamlFields::has(std::string_view key) const {
  // A key written without a value is null and counts as missing, so a required field left blank is
  // reported as missing.
  return isMap_ && node_[std::string{key}].IsDefined() && !node_[std::string{key}].IsNull();
}

YAML::Node YamlFields::node(std::string_view key) const {
  if (!isMap_) return YAML::Node{};
  // A missing key of a const map comes back as a node that throws when asked
  // its type; a plain null node reads the same everywhere and throws nothing.
  const YAML::Node value = node_[std::string{key}];
  return value.IsDefined() ? value : YAML::Node{};
}

std::optional<int> YamlFields::readInteger(const YAML::Node& value, std::string_view key, int min,
                                           int max) {
  // Read as long long so that a number too big for int still gets the range message: 3000000000
  // against 1 to 999 is reported as outside the range, not as no whole number. The cast at the end
  // cannot overflow, since the bounds are ints.
  long long number = 0;
  if (!value.IsScalar() || !YAML::convert<long long>::decode(value, number)) {
    fault(value, fmt::format("'{}' must be a whole number", key));
    return std::nullopt;
  }
  if (number < min || number > max) {
    fault(value, fmt::format("'{}' is {}, outside {} to {}", key, number, min, max));
    return std::nullopt;
  }
  return static_cast<int>(number);
}

std::optional<int> YamlFields::integer(std::string_view key, int min, int max) {
  if (!has(key)) {
    fault(fmt::format("missing '{}'", key));
    return std::nullopt;
  }
  return readInteger(node(key), key, min, max);
}

std::optional<int> YamlFields::optionalInteger(std::string_view key, int min, int max) {
  if (!has(key)) return std::nullopt;
  return readInteger(node(key), key, min, max);
}

std::optional<bool> YamlFields::optionalBool(std::string_view key) {
  if (!has(key)) return std::nullopt;
  bool value = false;
  const YAML::Node at = node(key);
  if (!at.IsScalar() || !YAML::convert<bool>::decode(at, value)) {
    fault(at, fmt::format("'{}' must be true or false", key));
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> YamlFields::optionalText(std::string_view key) {
  if (!has(key)) return std::nullopt;
  const YAML::Node at = node(key);
  if (!at.IsScalar() || at.Scalar().empty()) {
    fault(at, fmt::format("'{}' must be a name", key));
    return std::nullopt;
  }
  return at.Scalar();
}

std::optional<std::string> YamlFields::text(std::string_view key) {
  if (!has(key)) {
    fault(fmt::format("missing '{}'", key));
    return std::nullopt;
  }
  // The key is known to be present here, so an empty result from optionalText means that it
  // recorded a fault.
  return optionalText(key);
}

std::optional<std::vector<int>> YamlFields::integers(std::string_view key, int min, int max,
                                                     bool required) {
  if (!has(key)) {
    if (!required) return std::vector<int>{};
    fault(fmt::format("missing '{}'", key));
    return std::nullopt;
  }
  const YAML::Node list = node(key);
  if (!list.IsSequence()) {
    fault(list, fmt::format("'{}' must be a list of whole numbers", key));
    return std::nullopt;
  }
  std::vector<int> values;
  // One bad item spoils the whole list but does not end the loop, so the later items are checked
  // too. Returning only the good ones would shift their positions, which matter where an index
  // stands for a cell.
  bool ok = true;
  for (const YAML::Node& item : list) {
    const std::optional<int> value = readInteger(item, key, min, max);
    if (value) {
      values.push_back(*value);
    } else {
      ok = false;
    }
  }
  if (!ok) return std::nullopt;
  return values;
}

std::optional<std::vector<std::string>> YamlFields::names(std::string_view key) {
  if (!has(key)) return std::vector<std::string>{};
  const YAML::Node list = node(key);
  if (!list.IsSequence()) {
    fault(list, fmt::format("'{}' must be a list of flag names", key));
    return std::nullopt;
  }
  std::vector<std::string> values;
  bool ok = true;
  for (const YAML::Node& item : list) {
    if (!item.IsScalar() || item.Scalar().empty()) {
      fault(item, fmt::format("'{}' holds something that is not a flag name", key));
      ok = false;
    } else {
      values.push_back(item.Scalar());
    }
  }
  if (!ok) return std::nullopt;
  return values;
}

void YamlFields::rejectUnknown(const std::set<std::string, std::less<>>& known) {
  // The constructor has already recorded the fault for a node that is no map.
  if (!isMap_) return;
  for (const auto& entry : node_) {
    // The fallback keeps a key that is not a scalar, such as a list, from throwing.
    const auto key = entry.first.as<std::string>("");
    if (!known.contains(key)) fault(entry.first, fmt::format("unknown field '{}'", key));
  }
}

}  // namespace pelverine::framework::puzzles

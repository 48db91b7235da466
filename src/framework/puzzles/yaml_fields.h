#pragma once
// Reads the fields of one YAML map of puzzle data, checking each against its
// range and collecting every fault with its line instead of stopping at the
// first, so one run of the pack checker lists all of a file's mistakes.

#include <yaml-cpp/yaml.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/puzzles/data_error.h"

namespace pelverine::framework::puzzles {

class YamlFields {
 public:
  // `node` must outlive the reader; faults are appended to `errors`.
  YamlFields(const YAML::Node& node, std::string file, DataErrors& errors);

  // False (and a fault) when the node is not a map.
  bool isMap() const { return isMap_; }

  bool has(std::string_view key) const;
  YAML::Node node(std::string_view key) const;

  std::optional<int> integer(std::string_view key, int min, int max);
  std::optional<int> optionalInteger(std::string_view key, int min, int max);
  std::optional<bool> optionalBool(std::string_view key);
  std::optional<std::string> text(std::string_view key);
  std::optional<std::string> optionalText(std::string_view key);
  // A list of integers, each in [min, max]; a missing key gives an empty list
  // unless `required`.
  std::optional<std::vector<int>> integers(std::string_view key, int min, int max, bool required);
  // A list of flag names; a missing key gives an empty list.
  std::optional<std::vector<std::string>> names(std::string_view key);

  // Reports every key of the map that is not in `known`, so that a misspelt
  // optional field is not silently ignored.
  void rejectUnknown(const std::set<std::string, std::less<>>& known);

  // Adds a fault at `at` (or at the map itself when `at` has no position).
  void fault(const YAML::Node& at, std::string message);
  void fault(std::string message);

  int lineOf(const YAML::Node& at) const;
  const std::string& file() const { return file_; }
  DataErrors& errors() { return errors_; }

 private:
  std::optional<int> readInteger(const YAML::Node& value, std::string_view key, int min, int max);

  YAML::Node node_;
  std::string file_;
  DataErrors& errors_;
  bool isMap_ = false;
};

}  // namespace pelverine::framework::puzzles

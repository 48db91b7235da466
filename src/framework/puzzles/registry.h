#pragma once
// The puzzle kinds a level's data may name, each with the loader of its
// parameters. A new kind is one pair of files and one line in
// `standardPuzzleKinds`.

#include <yaml-cpp/yaml.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/puzzles/puzzle.h"

namespace pelverine::framework::puzzles {

class PuzzleRegistry {
 public:
  using Loader = std::unique_ptr<PuzzleDefinition> (*)(YamlFields& fields);

  void add(std::string kind, Loader loader);
  std::vector<std::string> kinds() const;

  // Loads one puzzle map, dispatching on its `kind`. Null, with every fault
  // appended to `errors`, when the data is wrong.
  std::unique_ptr<PuzzleDefinition> load(const YAML::Node& node, const std::string& file,
                                         DataErrors& errors) const;

 private:
  std::map<std::string, Loader, std::less<>> loaders_;
};

// Every kind the framework knows.
PuzzleRegistry standardPuzzleKinds();

}  // namespace pelverine::framework::puzzles

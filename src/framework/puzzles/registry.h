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

// A level's puzzle file: a map from each puzzle clip's symbol name to its
// puzzle. Clips that differ only in art (two forms of one puzzle) each have an
// entry with the same flag. Faults, a malformed document included, go to
// `errors`; the puzzles that loaded are returned all the same.
using PuzzlesBySymbol = std::map<std::string, std::unique_ptr<PuzzleDefinition>, std::less<>>;
PuzzlesBySymbol loadPuzzleFile(const PuzzleRegistry& registry, const std::string& yamlText,
                               const std::string& file, DataErrors& errors);

}  // namespace pelverine::framework::puzzles

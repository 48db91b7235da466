/*
 * Turns a level's puzzle file into definitions, choosing a loader for each entry by its `kind`.
 * loadPuzzleFile parses the text and passes each map entry to PuzzleRegistry::load, which looks up
 * the loader and gives it the fields. Faults gather in one shared list, and an entry that fails
 * does not stop those after it. standardPuzzleKinds builds the registry that this relies on, so a
 * kind must be added there before data can name it.
 */
#include "framework/puzzles/registry.h"

#include <fmt/format.h>

#include "framework/puzzles/dial_lock.h"
#include "framework/puzzles/path_grid_puzzle.h"
#include "framework/puzzles/pattern_rounds_board.h"
#include "framework/puzzles/press_sequence_lock.h"
#include "framework/puzzles/token_swap_puzzle.h"

namespace pelverine::framework::puzzles {

// Adding a kind a second time replaces its earlier loader.
void PuzzleRegistry::add(std::string kind, Loader loader) { loaders_[std::move(kind)] = loader; }

// The map is ordered by name, so the list in the unknown-kind message comes out sorted whatever
// the order of registration.
std::vector<std::string> PuzzleRegistry::kinds() const {
  std::vector<std::string> names;
  for (const auto& [name, loader] : loaders_) names.push_back(name);
  return names;
}

std::unique_ptr<PuzzleDefinition> PuzzleRegistry::load(const YAML::Node& node,
                                                       const std::string& file,
                                                       DataErrors& errors) const {
  YamlFields fields(node, file, errors);
  if (!fields.isMap()) return nullptr;
  const std::optional<std::string> kind = fields.text("kind");
  if (!kind) return nullptr;
  const auto found = loaders_.find(*kind);
  if (found == loaders_.end()) {
    fields.fault(fields.node("kind"), fmt::format("unknown puzzle kind '{}'; known kinds: {}",
                                                  *kind, fmt::join(kinds(), ", ")));
    return nullptr;
  }
  // The loader receives the whole map, `kind` included, so its check for unknown fields has to
  // accept that name.
  return found->second(fields);
}

PuzzlesBySymbol loadPuzzleFile(const PuzzleRegistry& registry, const std::string& yamlText,
                               const std::string& file, DataErrors& errors) {
  PuzzlesBySymbol puzzles;
  YAML::Node document;
  try {
    document = YAML::Load(yamlText);
  } catch (const YAML::Exception& error) {
    errors.push_back({file, error.mark.line + 1, error.msg});
    return puzzles;
  }
  // Empty text parses to a null node, so it is refused here too.
  if (!document.IsMap()) {
    errors.push_back(
        {file, document.Mark().line + 1, "a puzzle file maps clip symbol names to their puzzles"});
    return puzzles;
  }
  for (const auto& entry : document) {
    // The fallback keeps a key that is a list or a map from throwing, which matters because this
    // line is outside the try.
    const std::string symbol = entry.first.as<std::string>("");
    // Marks where this entry's faults begin, so that the loop below puts the clip's symbol in
    // front of those alone and earlier messages are not prefixed twice.
    const std::size_t faultsBefore = errors.size();
    std::unique_ptr<PuzzleDefinition> puzzle;
    try {
      puzzle = registry.load(entry.second, file, errors);
    } catch (const YAML::Exception& error) {
      // A reader that asked the document for something it does not hold: the
      // puzzle is refused with the place yaml-cpp names, or the puzzle's own.
      const int line = error.mark.line >= 0 ? error.mark.line : entry.second.Mark().line;
      errors.push_back({file, line + 1, error.msg});
    }
    for (std::size_t i = faultsBefore; i < errors.size(); ++i) {
      errors[i].message = fmt::format("{}: {}", symbol, errors[i].message);
    }
    // emplace keeps the first puzzle when a symbol appears twice.
    if (puzzle) puzzles.emplace(symbol, std::move(puzzle));
  }
  return puzzles;
}

PuzzleRegistry standardPuzzleKinds() {
  PuzzleRegistry registry;
  registry.add("DialLock", &DialLockDefinition::fromYaml);
  registry.add("PressSequenceLock", &PressSequenceDefinition::fromYaml);
  // Shares its definition class with the line above; the different loader is what makes it read
  // `order`.
  registry.add("OrderedPressPad", &PressSequenceDefinition::orderedFromYaml);
  registry.add("PatternRoundsBoard", &PatternRoundsDefinition::fromYaml);
  registry.add("TokenSwapPuzzle", &TokenSwapDefinition::fromYaml);
  registry.add("PathGridPuzzle", &PathGridDefinition::fromYaml);
  return registry;
}

}  // namespace pelverine::framework::puzzles

#include "framework/puzzles/registry.h"

#include <fmt/format.h>

#include "framework/puzzles/dial_lock.h"
#include "framework/puzzles/press_sequence_lock.h"
#include "framework/puzzles/token_swap_puzzle.h"

namespace pelverine::framework::puzzles {

void PuzzleRegistry::add(std::string kind, Loader loader) { loaders_[std::move(kind)] = loader; }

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
  return found->second(fields);
}

PuzzleRegistry standardPuzzleKinds() {
  PuzzleRegistry registry;
  registry.add("DialLock", &DialLockDefinition::fromYaml);
  registry.add("PressSequenceLock", &PressSequenceDefinition::fromYaml);
  registry.add("TokenSwapPuzzle", &TokenSwapDefinition::fromYaml);
  return registry;
}

}  // namespace pelverine::framework::puzzles

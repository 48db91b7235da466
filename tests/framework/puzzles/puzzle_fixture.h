#pragma once
// Loads puzzle data from YAML text and builds showings of it against a small
// state store, the way a level does.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/puzzles/registry.h"
#include "framework/state/data.h"

namespace pelverine::framework::puzzles {

inline DataLayout puzzleLayout() {
  DataLayout layout;
  layout.families = {{"obj_taken", "", 1, 30},
                     {"obj_hit", "", 1, 20},
                     {"puzzlesolved", "", 1, 14},
                     {"open", "", 1, 31},
                     {"Clue", "_saw", 1, 30}};
  return layout;
}

// Loads `yaml` as puzzle data; fails the test with the faults when it does not load.
inline std::unique_ptr<PuzzleDefinition> loadPuzzle(const std::string& yaml) {
  DataErrors errors;
  std::unique_ptr<PuzzleDefinition> definition =
      standardPuzzleKinds().load(YAML::Load(yaml), "puzzles.yaml", errors);
  for (const DataError& error : errors) ADD_FAILURE() << error.text();
  return definition;
}

// The faults of loading `yaml`, joined one per line.
inline std::string loadFaults(const std::string& yaml) {
  DataErrors errors;
  const std::unique_ptr<PuzzleDefinition> definition =
      standardPuzzleKinds().load(YAML::Load(yaml), "puzzles.yaml", errors);
  if (definition != nullptr) ADD_FAILURE() << "loaded although it should not:\n" << yaml;
  std::string text;
  for (const DataError& error : errors) text += error.text() + "\n";
  return text;
}

inline PointerInput tap(std::string element) { return {PointerPhase::kTap, std::move(element)}; }
inline PointerInput press(std::string element) { return {PointerPhase::kDown, std::move(element)}; }

// Feeds every input; returns the success of the last input that had one.
inline std::optional<Success> feed(Puzzle& puzzle, const std::vector<PointerInput>& inputs,
                                   const Data& data) {
  std::optional<Success> success;
  for (const PointerInput& input : inputs) {
    Response response = puzzle.input(input, data);
    if (response.success) success = response.success;
  }
  return success;
}

}  // namespace pelverine::framework::puzzles

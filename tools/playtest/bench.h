#pragma once
// Measures, in real wall time, the work the game does for a player on the
// headless host: changing scenes, loading the level, dragging an item,
// saving, and the memory all of it takes. A frame counts only once it is
// drawn with the host's own renderer.

#include <filesystem>
#include <ostream>
#include <string>

#include "playtest/cli.h"
#include "playtest/driver.h"

namespace pelverine::playtest {

// Starts the game on `driver`, plays the level through the measurements by
// the walk in `walkFile` (the level's playtests/bench.yaml) and writes their
// figures to `out` as one JSON object. False with `error` when the file is
// not a walk, the game cannot start or a step of the walk cannot be played.
bool runBench(Driver& driver, const BenchRun& settings, const std::filesystem::path& walkFile,
              std::ostream& out, std::string& error);

}  // namespace pelverine::playtest

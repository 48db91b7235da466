#pragma once
// Measures, in real wall time, the work the game does for a player on the
// headless host: changing scenes, loading the level, dragging an item,
// saving, and the memory all of it takes. A frame counts only once it is
// drawn with the host's own renderer.

#include <ostream>
#include <string>

#include "playtest/cli.h"
#include "playtest/driver.h"

namespace pelverine::playtest {

// Starts the game on `driver`, plays level 1 through the measurements and
// writes their figures to `out` as one JSON object. False with `error` when
// the game cannot start or a step of the route cannot be played.
bool runBench(Driver& driver, const BenchRun& settings, std::ostream& out, std::string& error);

}  // namespace pelverine::playtest

#pragma once
// The contact sheet of a level: every scene shown through the controller and
// pictured twice, as entered and with everything opened, each hint card over
// the scene its hint list shows it in, and a page laying the pictures out by
// name.

#include <filesystem>
#include <string>
#include <vector>

#include "playtest/driver.h"

namespace pelverine::playtest {

// Opens level `number` of the started game, shows each of its scenes and writes
// `dir`/<scene>.png, `dir`/<scene>-cardN.png for each card hinted there,
// `dir`/<scene>-open.png and `dir`/index.html. `written` receives the
// pictures' file names in order. False with `error` naming what failed, such
// as a card the hint lists offer but the level cannot draw. The game is left
// in whatever state the last scene put it.
bool writeSheet(Driver& driver, int number, const std::filesystem::path& dir,
                std::vector<std::string>& written, std::string& error);

}  // namespace pelverine::playtest

#pragma once
// The start menu's rules: when a saved game may be continued, and what Play
// does to a saved game.

#include "framework/state/data.h"
#include "platform/storage/value.h"

namespace pelverine::framework::shared_ui {

struct MenuSettings {
  // Continue also needs the record's saveCheck: a game whose missions were
  // both closed is not offered again.
  bool continueNeedsSaveCheck = true;
};

// Reads the host's record into the store when it holds a saved game, else
// starts the store afresh on a new empty record (so the host's object is no
// longer written). Returns whether Continue is offered.
bool enterMenu(Data& data, storage::Map hostRecord, const MenuSettings& settings);

// Play: over a saved game the store is reset and a new empty record replaces
// the old one; it is returned so that it can be stored at once, and the old
// game is gone even if the player leaves right after. Null when there was no
// saved game and nothing needs storing.
std::optional<storage::Map> playNewGame(Data& data);

}  // namespace pelverine::framework::shared_ui

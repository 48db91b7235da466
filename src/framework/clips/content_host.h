#pragma once
// What a level offers to the behaviour of its scene clips.

#include <string>
#include <string_view>

#include "framework/clips/input_lock.h"
#include "framework/state/data.h"
#include "platform/display/tweener.h"
#include "platform/time/scheduler.h"

namespace pelverine::framework::clips {

// The level as its content clips see it: the state store, sounds, the hint
// markers, the inventory, the missions panel, changes of scene and the way
// out. The level implements it and outlives every clip it shows.
class ContentHost {
 public:
  virtual ~ContentHost() = default;

  virtual Data& data() = 0;
  // Whether hotspot markers sparkle (the player's glitter switch).
  virtual bool glitterOn() const = 0;
  // The current language key, e.g. "en".
  virtual std::string_view language() const = 0;
  // The level's text under `key` in the player's language; empty when the
  // level has none.
  virtual std::string text(std::string_view key) const = 0;

  // A level effect sound, played once unless the level's effects are off.
  virtual void playSound(std::string_view name) = 0;
  // Hides every hint marker and inventory glow.
  virtual void hideHintMarkers() = 0;
  // Picks up an item: sets and persists `takenFlag` and flies `icon` into the inventory.
  virtual void takeItem(int icon, std::string_view takenFlag) = 0;
  // Removes a held item from the inventory.
  virtual void removeItem(int icon) = 0;
  virtual void openMissionsPanel() = 0;
  // A puzzle has written its solved flag: the level's hooks for it run once
  // the running step is over.
  virtual void puzzleSolved(std::string_view solvedFlag) { static_cast<void>(solvedFlag); }
  // Shows one of the level's labelled scene steps; the caller's clip may be
  // destroyed by it, so callers touch nothing of theirs afterwards.
  virtual void showScene(std::string_view label) = 0;
  // Saves, unloads the level and returns to level select, once the running
  // handler has returned.
  virtual void leaveLevel() = 0;

  [[nodiscard]] virtual InputLock::Hold lockInput() = 0;
  // Timers for work that must finish even if the scene changes; they die
  // with the level.
  virtual time::Scheduler& scheduler() = 0;
  // The host's animations of node properties, advanced with its frames.
  virtual display::Tweener& tweener() = 0;
};

}  // namespace pelverine::framework::clips

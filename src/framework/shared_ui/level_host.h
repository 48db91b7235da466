#pragma once
// What the level's menu, HUD and panels ask of the shell that hosts the level.

#include <functional>
#include <string_view>

#include "platform/storage/value.h"

namespace pelverine::display {
class Node;
}

namespace pelverine::framework::shared_ui {

// How the HUD's help buttons look when it is built: the glitter button on
// or off with its price tag, and whether the walkthrough button is offered.
struct HelpButtons {
  bool glitterOn = false;
  bool glitterPriceTag = false;
  bool walkthroughOffered = false;
};

// The shell's side of the level's interface. Every member may be left empty:
// a button routed to an empty callback does nothing, so the level runs inside
// a shell that does not offer that service yet (or inside a test).
struct LevelHostInterface {
  // The player's coin balance, shown on the HUD's counter.
  std::function<int()> coinBalance;
  // Whether music and effects are on in the player's settings when play
  // starts; the HUD toggles change only the level's own state.
  std::function<bool()> musicOn;
  std::function<bool()> effectsOn;
  std::function<void(bool on)> musicToggled;
  std::function<void(bool on)> effectsToggled;
  // Buttons whose behaviour lives in the shell.
  std::function<void()> openStore;
  // The complete panel's coin tally (`earnbtn1`): the store, opened at the end.
  std::function<void()> openStoreAtEnd;
  std::function<void()> hint;
  // What a hint costs now, written on the hint button's price tag when the
  // HUD is built; empty writes no price.
  std::function<int()> hintPrice;
  // Shows the shell's pause popup over the level; the HUD's pause button
  // first quiets the level.
  std::function<void()> pause;
  // Leaving the level to the shell's menu: it stores the level first. Every
  // Home (the HUD's, the complete panel's, one in a level's art) comes here.
  std::function<void()> home;
  std::function<void()> next;
  // The shell's in-level list of languages, opened over the level.
  std::function<void()> languages;
  // After play-again has taken the level back to its menu.
  std::function<void()> playedAgain;
  // Stores the level's record at once (a new game replacing a saved one).
  std::function<void(const storage::Map& record)> storeRecord;
  std::function<void(int percent)> reportProgress;
  // The level reached its end; the complete panel is shown.
  std::function<void(int level)> levelCompleted;
  // The complete panel's art, just before `levelCompleted`: the shell wires
  // its links, store, rating and sharing, and writes its score.
  std::function<void(display::Node& panel)> completePanel;
  std::function<void(std::string_view sound)> playSound;
  // The HUD's glitter button `Glow_btn` and walkthrough button `walk_btn`
  // open the shell's panels; neither clicks.
  std::function<void()> glitter;
  std::function<void()> walkthrough;
  std::function<HelpButtons()> helpButtons;
  // The start menu's rate button `ratebtn`: the shell's rating; it does
  // not click.
  std::function<void()> rate;
};

}  // namespace pelverine::framework::shared_ui

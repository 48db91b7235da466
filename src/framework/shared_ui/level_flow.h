#pragma once
// The level's way from its start menu through play to its end: the menu,
// the set-up of the HUD, the start of play, the missions panel and the
// level-complete panel, run as the controller's "start", "game" and "end"
// steps.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "framework/level/level_controller.h"
#include "framework/shared_ui/level_host.h"
#include "framework/shared_ui/menu_rules.h"
#include "framework/shared_ui/ui_texts.h"
#include "framework/sound/play_controls.h"
#include "framework/state/data.h"
#include "platform/display/clip_library.h"
#include "platform/display/node_ref.h"
#include "platform/display/tweener.h"
#include "platform/time/scheduler.h"

namespace pelverine::framework::shared_ui {

struct FlowSettings {
  int levelNumber = 0;
  MenuSettings menu;
  // The start of play goes to the end when both missions are done.
  bool endCheckAtStart = true;
  // A flag that, once set, makes mission 1 done at the start of play (a
  // mission whose reward was interrupted); empty for none.
  std::string missionOneStartFlag;
};

class LevelFlow {
 public:
  struct Parts {
    LevelController* controller = nullptr;
    Data* data = nullptr;
    // Rebuilds the inventory from the record and shows the scene play
    // resumes at (the level root's start of play).
    std::function<void()> startPlay;
    const display::ClipLibrary* library = nullptr;
    time::Scheduler* scheduler = nullptr;
    // Moves the HUD's coin when a hint is paid for; without it the coin stays put.
    display::Tweener* tweener = nullptr;
    // The level's music and effects; without it effects go to the host's
    // playSound and there is no music or pause popup.
    level_sound::LevelSound* sound = nullptr;
    // Parks the inventory strip's input while the game is in the background
    // (true) and gives it back (false).
    std::function<void(bool parked)> parkInventory;
    // The level's progress refresh: marks what the flags reach, shows and
    // reports the percentage. The set-up step runs it last, so a restored
    // game shows its progress before its first scene.
    std::function<void()> refreshProgress;
  };

  LevelFlow(Parts parts, FlowSettings settings, UiTexts texts, LevelHostInterface host);
  ~LevelFlow();
  LevelFlow(const LevelFlow&) = delete;
  LevelFlow& operator=(const LevelFlow&) = delete;

  // Shows the start menu for the host's saved record of the level.
  void openMenu(storage::Map hostRecord);

  // The menu's buttons.
  void play();
  void continueGame();
  bool continueOffered() const { return continueOffered_; }

  // The missions panel: opens it, and closes it (which may end the level).
  void finishAll();
  void closeMissions();
  bool missionsOpen() const { return missions_.get() != nullptr; }
  bool menuShown() const { return menu_.get() != nullptr; }
  bool completeShown() const { return complete_.get() != nullptr; }
  // Whether a play step shows (a scene, not the menu, set-up or end).
  bool inPlay() const;

  // The player chose another language: the panels and names shown from now
  // on use these texts.
  void setTexts(UiTexts texts) { texts_ = std::move(texts); }
  // The HUD's language button: the shell's list of languages, then its click.
  void openLanguages();

  // Refreshes the coin counter: the complete panel's while it shows, else
  // the HUD's.
  void updateCoins();
  void showProgress();
  // A hint was paid for: the HUD's coin flies from the purse to the hint's
  // price tag in `ms`; landing puts it back at the purse, hidden.
  void flyHintCoin(std::int64_t ms);
  void landHintCoin();

  // The complete panel's play-again: back to the menu with nothing to continue.
  void playAgain();

  bool musicOn() const { return musicOn_; }
  bool effectsOn() const { return effectsOn_; }

  // The application goes to the background or an ad opens, and play
  // resumes; both act only while a play step shows.
  void removel();
  void resume();
  // The shell's pause popup was closed: the level's music comes back.
  void sounseting();
  // The item-name tooltip: the name under text key `key` in the player's
  // language, or hidden without a key.
  void showItemName(const std::optional<std::string>& key);
  // The glitter switch changed: the HUD's glitter button shows it, and a
  // room is shown again with its markers (true); a close-up or inspect view
  // stays as it is (false).
  bool glitterSwitched();
  level_sound::PlayControls* playControls() { return controls_.get(); }

 private:
  void menuFrame();
  void setupFrame();
  void startfun();
  void endFrame();
  void sound(std::string_view name) const;
  void dropNode(display::NodeRef& node);
  display::Node& overlay();

  Parts parts_;
  FlowSettings settings_;
  UiTexts texts_;
  LevelHostInterface host_;
  storage::Map hostRecord_;
  bool continueOffered_ = false;
  bool musicOn_ = true;
  bool effectsOn_ = true;
  display::NodeRef menu_;
  display::NodeRef hud_;
  display::NodeRef missions_;
  display::NodeRef complete_;
  display::NodeRef completeCoins_;  // the complete panel's "txtCoins"
  time::TimerHandle startTimer_;
  time::TimerHandle coinTimer_;
  display::TweenHandle hintCoinFlight_;
  std::pair<double, double> hintCoinRest_{0, 0};  // where the HUD's coin rests
  bool hintCoinOut_ = false;                      // the coin has left its rest
  std::unique_ptr<level_sound::PlayControls> controls_;
};

}  // namespace pelverine::framework::shared_ui

#pragma once
// The title screen "title1": the game's name on a signboard over the
// graveyard, the Play plaque that leads to level select, and the settings
// and support medallions, the balances on their plaques and the news medallion.

#include <cstdint>
#include <functional>

#include "platform/display/clip.h"
#include "platform/display/node.h"
#include "shell/kit/screen_kit.h"

namespace pelverine::shell {

inline constexpr const char* kTitleSymbol = "shell_title";

class TitleScreen {
 public:
  struct Actions {
    std::function<void()> play;       // the Play plaque
    std::function<void()> settings;   // the settings medallion: settingmcfun
    std::function<void()> support;    // the support medallion: contactfn
    std::function<void()> downloads;  // the download medallion: the bulk popup
    std::function<void()> wheel;      // the wheel medallion `spwheel`: spin_fun
    std::function<void()> invite;     // the friends medallion `inviteshare`: invitepopuptrue
    // The share and more-games medallions, which click for themselves:
    // `shareGameFun` and `moreFun`.
    std::function<void()> share;
    std::function<void()> moreGames;
  };

  // Builds the screen, hidden, into `parent`.
  TitleScreen(ScreenParts parts, display::Node& parent, Actions actions);

  // What the screen shows of the player's standing on arrival.
  struct Standing {
    std::int32_t coins = 0;
    double keys = 0;
    int completedLevels = 0;
    // A new game's campaign is on and the player has not taken its offer.
    bool newGame = false;
  };

  // Every arrival: shows the screen with its controls wired.
  void enter(const Standing& standing);
  void hide();
  // txtCoins and txtCoins2; also while hidden, so the next arrival is current.
  void showBalances(std::int32_t coins, double keys);
  // `spwheelshow`: the wheel medallion bright while a spin is ready, dull
  // while the wheel waits.
  void spwheelshow(bool spinReady);
  // A control of the screen's art by name, for the panels that wire it.
  display::Node* control(const char* name) const { return root_->child(name); }

 private:
  ScreenParts parts_;
  Actions actions_;
  display::Node* root_ = nullptr;
  display::TextField* txtCoins = nullptr;
  display::TextField* txtCoins2 = nullptr;
  display::Clip* spwheel = nullptr;
  bool exm_ = false;  // the news badge is up for the run
};

}  // namespace pelverine::shell
